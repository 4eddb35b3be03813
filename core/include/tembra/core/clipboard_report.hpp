#pragma once

// The plain-text hours report copied to the clipboard: a line per entry, a line per bin with its
// sum, and the total, in columns of 4-byte cells for a monospaced font.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tembra/core/task_entry.hpp"

namespace tembra::core {

// Entries grouped by bin, in the order the caller's grouping iterates them.
using BinGrouping = std::vector<std::pair<std::string, std::vector<TaskEntry>>>;

// The whole report, lines joined by "\r\n" with none after the last.
std::string clipboard_report(BinGrouping grouping);

// The greatest byte length of a label; 0 without entries.
std::size_t longest_task(const std::vector<TaskEntry>& entries);

// The text padded with spaces to cells * 4 bytes; a longer text is returned whole.
std::string fill_cell(std::string_view text, std::size_t cells);

std::string celled_task(const TaskEntry& entry, std::size_t longest);
// Sums are kept whole: a bin or total above 65535 is shown as it is, not wrapped.
std::string celled_bin(std::string_view bin, std::uint64_t sum, std::size_t longest);

void write_tasks(std::vector<std::string>& lines, const std::vector<TaskEntry>& entries,
                 std::size_t longest);
void write_groups(std::vector<std::string>& lines, const BinGrouping& grouping,
                  std::size_t longest);
void write_separator(std::vector<std::string>& lines);
void write_total(std::vector<std::string>& lines, std::uint64_t total, std::size_t longest);

}  // namespace tembra::core
