# Project-wide switches shared by both toolchains.
option(TEMBRA_SANITIZE "Build with address and undefined-behaviour sanitizers" OFF)
option(TEMBRA_TESTS "Build the tests" ON)

# Every target of ours calls this; third-party code keeps its own flags.
function(tembra_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  if(TEMBRA_SANITIZE AND NOT EMSCRIPTEN)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()
