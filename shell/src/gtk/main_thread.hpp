#pragma once

// Work for the GTK main loop from any thread.

#include <functional>

namespace tembra::shell::gtk {

// Remembers the calling thread as the main thread; called once before the loop runs.
void mark_main_thread();
bool on_main_thread();

// Queues the work on the main loop; it runs later even when called from the main thread.
void post_to_main(std::function<void()> work);

// Runs the work on the main thread and waits for it: at once when already there.
void run_on_main(const std::function<void()>& work);

}  // namespace tembra::shell::gtk
