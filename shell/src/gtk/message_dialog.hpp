#pragma once

#include <functional>

#include "tembra/shell/app_handle.hpp"

namespace tembra::shell::gtk {

// Shows the dialog, owned by no window and modal to none, so every window stays usable while it is
// open; calls on_answer once, on the main thread, with whether the first button was chosen
// (closing the dialog counts as the second). Main thread only.
void open_message_dialog(const MessageDialog& dialog, std::function<void(bool first)> on_answer);

// Closes every dialog still open, as if the user had closed it; for the end of the main loop, when
// nobody can answer any more. Main thread only.
void close_message_dialogs();

}  // namespace tembra::shell::gtk
