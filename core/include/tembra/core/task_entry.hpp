#pragma once

// One recorded piece of work, and the form it takes as a row of a period file.

#include <cstdint>
#include <string>

#include "tembra/core/date_time.hpp"

namespace tembra::core {

struct TaskEntry {
    // The entry's position in its period: its row number when read, the row order when written.
    std::uint16_t index = 0;
    std::string label;
    std::uint16_t spent = 1;
    std::string bin;
    DateTime date;

    // A fresh draft: one hour, stamped with the current time.
    static TaskEntry make_default() {
        TaskEntry entry;
        entry.date = DateTime::now();
        return entry;
    }
};

// A row of a period file: a TaskEntry without its index, which the row's position gives.
struct RecordedTaskEntry {
    std::string label;
    std::uint16_t spent = 0;
    std::string bin;
    DateTime date;

    static RecordedTaskEntry from_entry(TaskEntry entry) {
        return {std::move(entry.label), entry.spent, std::move(entry.bin), entry.date};
    }
    TaskEntry to_entry(std::uint16_t index) && {
        return {index, std::move(label), spent, std::move(bin), date};
    }
};

}  // namespace tembra::core
