# Copies the page's style sheets and icons into the output folder. Run on every build, so files
# added to ui/static show up without a new configure; a missing folder copies nothing.
# Inputs: STATIC (ui/static), DIST.
if(EXISTS ${STATIC})
  file(GLOB sheets ${STATIC}/*.css)
  if(sheets)
    file(COPY ${sheets} DESTINATION ${DIST})
  endif()
  if(IS_DIRECTORY ${STATIC}/assets)
    file(COPY ${STATIC}/assets DESTINATION ${DIST})
  endif()
endif()
