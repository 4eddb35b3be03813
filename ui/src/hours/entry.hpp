#pragma once

#include "bin_grouping.hpp"
#include "tembra/webui/dom.hpp"

namespace tembra::ui {

// One editable row of the entry table. Edits go straight into the row's cell and mark unsaved
// changes; the row is bound to its cell by identity, never by content or index. The inputs show
// what was typed, except that the hours field shows the stored hours once it loses the focus.
webui::View HoursEntry(webui::Signal<EntryCells> entries, EntryCell entry);

// The header row above the entries, aligned with their columns.
webui::View TitleEntry();

}  // namespace tembra::ui
