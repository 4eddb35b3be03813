/*
 * Builds the plain-text clipboard report of a bin grouping: one row per task, a separator, one row
 * per bin with its summed hours, a second separator and the grand total, joined with CRLF. Columns
 * come from padding text to whole cells of cell_width bytes, so the label column's width follows
 * from the longest label.
 */
#include "tembra/core/clipboard_report.hpp"

#include <algorithm>

namespace tembra::core {

namespace {

constexpr std::size_t cell_width = 4;

// The label column is at least one byte wider than the longest label.
std::size_t label_cells(std::size_t longest) {
    // Example: a longest label of 9 bytes gives 3 cells, a 12-byte column; one of 8 bytes gives 3
    // cells as well.
    return longest / cell_width + 1;
}

// Summed in 64 bits, so many 16-bit spent values cannot wrap.
std::uint64_t sum_of(const std::vector<TaskEntry>& entries) {
    std::uint64_t sum = 0;
    for (const auto& entry : entries) {
        sum += entry.spent;
    }
    return sum;
}

}  // namespace

std::size_t longest_task(const std::vector<TaskEntry>& entries) {
    std::size_t longest = 0;
    for (const auto& entry : entries) {
        longest = std::max(longest, entry.label.size());
    }
    return longest;
}

std::string fill_cell(std::string_view text, std::size_t cells) {
    std::string cell(text);
    // Text as long as the cells or longer comes back whole, never cut; widths count bytes, not
    // characters.
    if (cell.size() < cells * cell_width) {
        cell.append(cells * cell_width - cell.size(), ' ');
    }
    return cell;
}

std::string celled_task(const TaskEntry& entry, std::size_t longest) {
    // The spent figure gets a single 4-byte cell, so a five-digit number fills it and touches the
    // bin with no space.
    return fill_cell(entry.label, label_cells(longest)) +
           fill_cell(std::to_string(entry.spent), 1) + entry.bin;
}

std::string celled_bin(std::string_view bin, std::uint64_t sum, std::size_t longest) {
    return fill_cell(" ", label_cells(longest)) + fill_cell(std::to_string(sum), 1) +
           std::string(bin);
}

void write_tasks(std::vector<std::string>& lines, const std::vector<TaskEntry>& entries,
                 std::size_t longest) {
    for (const auto& entry : entries) {
        lines.push_back(celled_task(entry, longest));
    }
}

void write_groups(std::vector<std::string>& lines, const BinGrouping& grouping,
                  std::size_t longest) {
    for (const auto& [bin, entries] : grouping) {
        lines.push_back(celled_bin(bin, sum_of(entries), longest));
    }
}

void write_separator(std::vector<std::string>& lines) {
    lines.emplace_back("============================");
}

void write_total(std::vector<std::string>& lines, std::uint64_t total, std::size_t longest) {
    lines.push_back(fill_cell("TOTAL", label_cells(longest)) + std::to_string(total));
}

std::string clipboard_report(BinGrouping grouping) {
    // Entries are flattened in the grouping's own order, so the task rows run bin by bin.
    std::vector<TaskEntry> flattened;
    for (auto& [bin, entries] : grouping) {
        flattened.insert(flattened.end(), entries.begin(), entries.end());
    }
    const std::size_t longest = longest_task(flattened);

    std::vector<std::string> lines;
    write_tasks(lines, flattened, longest);
    write_separator(lines);
    write_groups(lines, grouping, longest);
    write_separator(lines);
    write_total(lines, sum_of(flattened), longest);

    std::string report;
    // Line breaks go only between lines; the report ends without one.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i != 0) {
            report += "\r\n";
        }
        report += lines[i];
    }
    return report;
}

}  // namespace tembra::core
