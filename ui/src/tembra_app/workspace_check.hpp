#pragma once

#include <string>

#include "tembra/page_state/workspace_valid.hpp"
#include "tembra/webui/reactive.hpp"

namespace tembra::ui {

// Asks the back end once for the workspace folder: a non-empty text sets the title's base to
// "Tembra - <folder>" and the state to Valid; anything else sets Invalid. A rejected call leaves
// both as they are (Pending, empty base).
void start_workspace_check(webui::Signal<std::string> title_base,
                           webui::Signal<page_state::WorkspaceValid> valid);

}  // namespace tembra::ui
