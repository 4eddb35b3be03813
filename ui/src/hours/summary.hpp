#pragma once

#include <functional>

#include "bin_grouping.hpp"
#include "tembra/webui/dom.hpp"

namespace tembra::ui {

// The right column: hours per bin, the total and the export of the report to the clipboard.
webui::View Summary(webui::ReadSignal<EntryCells> entries);

// The bin lines, in byte order of their names, a rule and the total line; `summary` computes the
// grouping anew on every call.
webui::View Enumeration(std::function<Grouping()> summary);

}  // namespace tembra::ui
