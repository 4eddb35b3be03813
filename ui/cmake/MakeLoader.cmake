# Turns Emscripten's ES module glue into the page's loader: the glue's default export (its factory)
# gives way to the init function of loader.js, which uses that factory.
# Inputs: GLUE (the glue), APPENDIX (loader.js), OUTPUT.
file(READ ${GLUE} glue)
string(FIND "${glue}" "export default createTembraUi;" at REVERSE)
if(at EQUAL -1)
  message(FATAL_ERROR "${GLUE}: no default export of createTembraUi to replace")
endif()
string(SUBSTRING "${glue}" 0 ${at} glue)
file(READ ${APPENDIX} appendix)
file(WRITE ${OUTPUT} "${glue}${appendix}")
