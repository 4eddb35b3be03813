#pragma once

// Work for the GTK main loop from any thread.

#include <functional>

namespace tembra::shell::gtk {

// Remembers the calling thread as the main thread and opens it for work from other threads;
// called once before the loop runs.
void mark_main_thread();
bool on_main_thread();

// Called on the main thread once its loop has ended: work that other threads wait for is not run
// any more, and every thread still waiting for some is released at once.
void close_main_thread();

// Queues the work on the main loop; it runs later even when called from the main thread.
void post_to_main(std::function<void()> work);

// Runs the work on the main thread and waits for it: at once when already there. False, without
// running it, once the main loop has ended.
bool run_on_main(const std::function<void()>& work);

}  // namespace tembra::shell::gtk
