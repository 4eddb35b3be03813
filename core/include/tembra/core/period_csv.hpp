#pragma once

// The CSV text of a period file: columns label, spent, bin, date; a header with the first entry.

#include <string>
#include <string_view>
#include <vector>

#include "tembra/core/result.hpp"
#include "tembra/core/task_entry.hpp"

namespace tembra::core {

// Replaces the text with the rows in the given order (the index is not stored); no entries give
// the empty text. The text is the caller's, so that its memory can serve one save after another.
void write_period_csv(const std::vector<TaskEntry>& entries, std::string& text);

// Reads the whole text; the n-th data record becomes the entry with index n. The first bad record,
// or a record past the 65,536th (which could have no index of its own), fails the whole read with
// a message.
Result<std::vector<TaskEntry>, std::string> read_period_csv(std::string_view text);

// Whether the text reads as a period: the rules and messages of read_period_csv, without building
// its entries.
Result<void, std::string> check_period_csv(std::string_view text);

}  // namespace tembra::core
