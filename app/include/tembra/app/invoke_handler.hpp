#pragma once

// The dispatcher of the page's commands, installed into the shell once at start-up.

#include "tembra/shell/command.hpp"

namespace tembra::app {

// Matches the request's name exactly against the fourteen commands. Not one of them: returns
// false and leaves the request untouched. Otherwise returns true and the request is answered:
// synchronous commands before this returns; the window, restart and update commands later, from a
// task.
bool invoke_handler(shell::CommandRequest& request);

// Ends the asynchronous commands once the shell has stopped serving them: those not started are
// dropped, those under way are waited for. Call it before the process ends, while the libraries
// their tasks use still stand (their per-thread state is released as the workers end).
void finish_async_commands();

}  // namespace tembra::app
