# The Emscripten sysroot does not see /usr/include, so header-only dependencies reach it through a
# folder that holds links to just those headers.
set(TEMBRA_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${TEMBRA_WEB_INCLUDE})
if(NOT EXISTS ${TEMBRA_WEB_INCLUDE}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${TEMBRA_WEB_INCLUDE}/nlohmann SYMBOLIC)
endif()
add_library(tembra_web_headers INTERFACE)
target_include_directories(tembra_web_headers SYSTEM INTERFACE ${TEMBRA_WEB_INCLUDE})
# WebAssembly's own exception handling (Chromium and WebKitGTK both run it): the JavaScript-based
# form wraps every call that may throw in a trampoline, which costs size and time on every DOM call.
target_compile_options(tembra_web_headers INTERFACE -fwasm-exceptions)
target_link_options(tembra_web_headers INTERFACE -fwasm-exceptions)
add_library(nlohmann_json::nlohmann_json ALIAS tembra_web_headers)
