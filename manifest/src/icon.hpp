#pragma once

#include <iterator>

#include "tembra/shell/app_description.hpp"

namespace tembra::manifest {

// The default window icon, decoded from the application's icon when the executable was built.
shell::WindowIcon window_icon();

}  // namespace tembra::manifest
