#pragma once

#include "tembra/webui/dom.hpp"

namespace tembra::ui {

// The root of every window's page: the shared state, the save shortcut, the workspace check, and
// the view chosen by the window's label.
webui::View App();

// Writes the entries of the active period; does nothing in a window without an entry list.
void save();
// Ask the back end to open the Preferences or About window, or to check for an update.
void preferences();
void about();
void check_for_updates();
// Closes the current window.
void exit_window();

}  // namespace tembra::ui
