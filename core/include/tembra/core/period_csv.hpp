#pragma once

// The CSV text of a period file: columns label, spent, bin, date; a header with the first entry.

#include <string>
#include <string_view>
#include <vector>

#include "tembra/core/result.hpp"
#include "tembra/core/task_entry.hpp"

namespace tembra::core {

// The rows in the given order (the index is not stored); no entries give the empty text.
std::string write_period_csv(const std::vector<TaskEntry>& entries);

// Reads the whole text; the n-th data record becomes the entry with index n. The first bad record,
// or a record past the 65,536th (which could have no index of its own), fails the whole read with
// a message.
Result<std::vector<TaskEntry>, std::string> read_period_csv(std::string_view text);

}  // namespace tembra::core
