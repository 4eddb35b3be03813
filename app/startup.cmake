# Start-up: the description thread, the shell and the executable itself.
add_library(tembra_startup STATIC src/startup/run.cpp src/startup/run_context.cpp)
tembra_target_defaults(tembra_startup)
target_link_libraries(tembra_startup PUBLIC tembra_app tembra_manifest tembra_shell_gtk)

add_executable(tembra src/main.cpp)
tembra_target_defaults(tembra)
target_link_libraries(tembra PRIVATE tembra_startup)

if(TEMBRA_TESTS)
  # Start-up with one piece made to fail, chosen by its first argument.
  add_executable(tembra_startup_probe tests/startup/startup_probe.cpp)
  tembra_target_defaults(tembra_startup_probe)
  target_link_libraries(tembra_startup_probe PRIVATE tembra_startup)
  foreach(failure IN ITEMS thread build shell)
    add_test(NAME app_startup.fails_with_101_${failure}
             COMMAND ${CMAKE_COMMAND} -DPROBE=$<TARGET_FILE:tembra_startup_probe> -DFAILURE=${failure}
                     -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/startup/expect_failure.cmake)
    set_tests_properties(app_startup.fails_with_101_${failure} PROPERTIES
      ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endforeach()
endif()
