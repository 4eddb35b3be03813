#pragma once

#include "tembra/webui/dom.hpp"

namespace tembra::ui {

// The main window's working area: the entry table with its draft row on the left, the summary on
// the right. Owns the entry list (provided as EntryListContext) and the draft, and reads the
// entries of the active period whenever it changes.
webui::View HoursDashdoard();

}  // namespace tembra::ui
