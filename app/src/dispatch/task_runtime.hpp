#pragma once

// The asynchronous task runtime of the command layer: a small pool of workers that runs tasks
// whose handles nobody keeps.

#include <functional>

namespace tembra::app {

// Runs the task on a worker and returns at once. A task that throws has its exception written to
// standard error; the worker carries on.
void spawn(std::function<void()> task);

// For the end of the application, once its loop has ended: tasks not started yet are dropped and
// the ones under way are waited for. Every wait of theirs on the shell ends at once by then.
void finish_tasks();

}  // namespace tembra::app
