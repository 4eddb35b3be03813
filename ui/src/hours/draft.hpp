#pragma once

#include <functional>

#include "bin_grouping.hpp"
#include "tembra/webui/dom.hpp"

namespace tembra::ui {

// The last row of the entry table, composing the next entry; a notice while no period is chosen.
// Moves the focus to its spent input whenever the dashboard hands it a draft with a new index.
// While `full` holds, the period takes no more entries and the add button says so.
webui::View DraftEntry(EntryCell entry, std::function<bool()> available, std::function<void()> add,
                       std::function<bool()> full);

}  // namespace tembra::ui
