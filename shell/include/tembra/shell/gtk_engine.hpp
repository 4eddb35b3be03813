#pragma once

// The GTK 3 + WebKitGTK back end of the shell.

#include <memory>

#include "tembra/shell/engine.hpp"

namespace tembra::shell {

std::unique_ptr<Engine> create_gtk_engine();

}  // namespace tembra::shell
