#pragma once

#include "tembra/shell/grants.hpp"

namespace tembra::manifest {

// Which windows may call which platform command (93 commands; the updater's go to no window).
shell::GrantTable grant_table();

}  // namespace tembra::manifest
