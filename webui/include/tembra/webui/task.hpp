#pragma once

// Local tasks: callbacks run later on the page's event loop (a microtask), one after another, each
// under the owner that was current when it was spawned. Natively nothing drives the queue: tests
// drain it with run_local_tasks().

#include <cstddef>
#include <functional>

namespace tembra::webui {

// Queues task to run after the current operation; a fatal error ends only that task.
void spawn_local(std::function<void()> task);

// Runs queued tasks, also those they queue, until none is left; returns how many ran.
std::size_t run_local_tasks();

}  // namespace tembra::webui
