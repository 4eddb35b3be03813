/*
 * Groups the dashboard's entry cells by bin and derives the bin names, per-bin and total hours,
 * and a value copy for the clipboard report.
 */
#include "bin_grouping.hpp"

namespace tembra::ui {

Grouping group_by_bin(const EntryCells& cells) {
    Grouping grouping;
    for (EntryCell const& cell : cells) {
        // operator[] creates an empty bin the first time a name is seen, so every bin in the
        // grouping holds at least one cell.
        cell.with([&](core::TaskEntry const& entry) { grouping[entry.bin].push_back(cell); });
    }
    return grouping;
}

std::vector<std::string> keys(const Grouping& grouping) {
    std::vector<std::string> bins;
    bins.reserve(grouping.size());
    for (auto const& [bin, cells] : grouping)
        bins.push_back(bin);
    return bins;
}

std::uint64_t sum(const std::string& bin, const Grouping& grouping) {
    std::uint64_t hours = 0;
    // at throws std::out_of_range for a bin that is not in the grouping.
    for (EntryCell const& cell : grouping.at(bin))
        hours += cell.with([](core::TaskEntry const& entry) { return entry.spent; });
    return hours;
}

std::uint64_t total(const Grouping& grouping) {
    std::uint64_t hours = 0;
    for (auto const& [bin, cells] : grouping)
        hours += sum(bin, grouping);
    return hours;
}

core::BinGrouping report_grouping(const Grouping& grouping) {
    core::BinGrouping report;
    report.reserve(grouping.size());
    for (auto const& [bin, cells] : grouping) {
        std::vector<core::TaskEntry> entries;
        entries.reserve(cells.size());
        for (EntryCell const& cell : cells)
            entries.push_back(cell.get_untracked());
        report.emplace_back(bin, std::move(entries));
    }
    return report;
}

}  // namespace tembra::ui
