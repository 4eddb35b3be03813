#pragma once

// The two auxiliary windows the back end opens on demand.

#include "tembra/shell/app_description.hpp"

namespace tembra::app {

shell::WindowSpec preferences_window();
shell::WindowSpec about_window();

}  // namespace tembra::app
