#pragma once

// The GTK 3 + WebKitGTK back end of the shell.

#include <memory>

#include "tembra/shell/engine.hpp"

namespace tembra::shell {

std::unique_ptr<Engine> create_gtk_engine();

// Sets the script engine options that the back end runs its web processes with; call it before
// the first web view is made. The engine's run calls it; a host of its own web views may too.
void apply_gtk_engine_options();

}  // namespace tembra::shell
