# Every setting of the project, for both toolchains: set them with -D on the first configure.

# Build switches.
option(TEMBRA_SANITIZE "Build with address and undefined-behaviour sanitizers" OFF)
option(TEMBRA_TESTS "Build the tests" ON)
set(TEMBRA_WEB_BUILD "" CACHE PATH
    "The page's build folder (its dist/ is embedded); the native build needs it")
set(TEMBRA_UNICODE_DATA_DIR /usr/share/unicode CACHE PATH
    "Unicode Character Database (Debian unicode-data), for the period-name table")

# The application's identity and update service.
set(TEMBRA_IDENTIFIER "org.kelvora.tembra" CACHE STRING
    "Application identifier (names the browser profile)")
set(TEMBRA_PACKAGE_NAME "tembra" CACHE STRING
    "The back end's package name, kept in the package information")
set(TEMBRA_UPDATE_HOST "updates.kelvora.example" CACHE STRING "Host of the update manifest")
set(TEMBRA_UPDATE_PUBLIC_KEY
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgQTI1MEVFNTA4QjBCMzBGMApSV1R3TUF1TFVPNVFvdEY2OXE5TGdtaVBPSWpEaXk0VVhVM1M0dkN6RU8xQmlyVWFtZmk4U1BFawo="
    CACHE STRING "Base64 text of the minisign public-key file that update packages are checked against")
set(TEMBRA_UPDATER_CA_BUNDLE "" CACHE FILEPATH
    "PEM file of the authorities the updater trusts; empty: the system's (libcurl's default)")

# The About page's addresses; the defaults are placeholders on a reserved domain.
set(TEMBRA_WEBSITE_URL "https://tembra.example.org" CACHE STRING
    "The product's web site shown on the About page (an https:// address)")
set(TEMBRA_SUPPORT_EMAIL "support@tembra.example.org" CACHE STRING
    "The support mail address shown on the About page")
if(NOT TEMBRA_WEBSITE_URL MATCHES "^https://[^\"\\\\]+$")
  message(FATAL_ERROR "TEMBRA_WEBSITE_URL must be an https:// address, got '${TEMBRA_WEBSITE_URL}'")
endif()
if(NOT TEMBRA_SUPPORT_EMAIL MATCHES "^[^\"\\\\@ ]+@[^\"\\\\@ ]+$")
  message(FATAL_ERROR "TEMBRA_SUPPORT_EMAIL must be a mail address, got '${TEMBRA_SUPPORT_EMAIL}'")
endif()

# Every target of ours calls this; third-party code keeps its own flags.
function(tembra_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  if(TEMBRA_SANITIZE AND NOT EMSCRIPTEN)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()
