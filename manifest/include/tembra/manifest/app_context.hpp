#pragma once

// The application description compiled into the executable.

#include "tembra/shell/app_description.hpp"

namespace tembra::manifest {

// Assembles the description: identity, the main window, update settings, icon, embedded page
// files, grants and the platform page scripts. Reads no file.
shell::AppDescription build_app_context();

}  // namespace tembra::manifest
