#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tembra/core/clipboard_report.hpp"
#include "tembra/core/task_entry.hpp"
#include "tembra/webui/reactive.hpp"

namespace tembra::ui {

// The dashboard's entry list: one cell per row, shared by the row, the summary and the save.
using EntryCell = webui::Signal<core::TaskEntry>;
using EntryCells = std::vector<EntryCell>;

// The cells of each bin, in list order. Bins compare byte for byte, so the map holds them in the
// byte order of their UTF-8 text (by code point): the empty name first, "B" before "a".
using Grouping = std::map<std::string, EntryCells>;

// Groups the cells by bin; reads every cell, so a computation calling it follows each edit.
Grouping group_by_bin(const EntryCells& cells);

// The bin names, sorted by byte order.
std::vector<std::string> keys(const Grouping& grouping);

// The hours of one bin of the grouping. Kept whole rather than in 16 bits, so a bin past 65535
// hours shows its true sum instead of a wrapped one.
std::uint64_t sum(const std::string& bin, const Grouping& grouping);

// The sum of every bin.
std::uint64_t total(const Grouping& grouping);

// Copies of the entries' current values, bin by bin, for the clipboard report.
core::BinGrouping report_grouping(const Grouping& grouping);

}  // namespace tembra::ui
