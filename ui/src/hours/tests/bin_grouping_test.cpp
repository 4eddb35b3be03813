/*
 * Tests group_by_bin and its helpers: bin keys in byte order with list order kept within a bin,
 * sums wider than 16 bits, reactive re-runs when cells change, and a report that does not follow
 * later edits.
 */
#include "bin_grouping.hpp"

#include <gtest/gtest.h>

namespace tembra::ui {
namespace {

// Sets only the fields the grouping and report read; everything else keeps TaskEntry's defaults.
EntryCell cell(std::string bin, std::uint16_t spent, std::string label = "") {
    core::TaskEntry entry;
    entry.bin = std::move(bin);
    entry.spent = spent;
    entry.label = std::move(label);
    return EntryCell{std::move(entry)};
}

TEST(BinGrouping, OrdersBinsByBytesAndKeepsListOrderWithinABin) {
    // Byte order puts the empty bin first and uppercase before lowercase, and the name led by byte
    // 0xC3 sorts after every ASCII byte; b sums 1+5=6, all cells 1+2+…+7=28.
    EntryCells const cells{cell("b", 1), cell("A", 2),  cell("a", 3),       cell("", 4),
                           cell("b", 5), cell("a ", 6), cell("\xC3\xA4", 7)};
    Grouping const grouping = group_by_bin(cells);
    EXPECT_EQ(keys(grouping), (std::vector<std::string>{"", "A", "a", "a ", "b", "\xC3\xA4"}));
    ASSERT_EQ(grouping.at("b").size(), 2u);
    EXPECT_TRUE(grouping.at("b")[0] == cells[0]);
    EXPECT_TRUE(grouping.at("b")[1] == cells[4]);
    EXPECT_EQ(sum("b", grouping), 6u);
    EXPECT_EQ(total(grouping), 28u);
}

TEST(BinGrouping, KeepsSumsPastSixteenBitsWhole) {
    // Two maximal uint16_t hours give 131070, and with Y's 2 the total is 131072, which a 16-bit
    // sum would wrap.
    EntryCells const cells{cell("X", 65535), cell("X", 65535), cell("Y", 2)};
    Grouping const grouping = group_by_bin(cells);
    EXPECT_EQ(sum("X", grouping), 131070u);
    EXPECT_EQ(total(grouping), 131072u);
}

// total <- group_by_bin <- {cells, each cell}: an effect summing through the grouping re-runs on
// every edit of a cell's hours or bin.
TEST(BinGrouping, FollowsEditsOfTheCells) {
    EntryCells const cells{cell("X", 3), cell("X", 5), cell("Y", 2)};
    std::vector<std::vector<std::string>> seen;
    webui::Root root = webui::create_root([&] {
        webui::create_effect([&] {
            Grouping const grouping = group_by_bin(cells);
            std::vector<std::string> lines;
            for (auto const& bin : keys(grouping))
                lines.push_back(bin + "=" + std::to_string(sum(bin, grouping)));
            lines.push_back("total=" + std::to_string(total(grouping)));
            seen.push_back(lines);
        });
    });
    // Raises X from 3+5=8 to 3+6=9; then moving Y's only cell to X drops the Y line and gives X
    // 3+6+2=11.
    cells[1].update([](core::TaskEntry& entry) { entry.spent = 6; });
    cells[2].update([](core::TaskEntry& entry) { entry.bin = "X"; });
    using Lines = std::vector<std::string>;
    // One run on creation plus exactly one per update.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (Lines{"X=8", "Y=2", "total=10"}));
    EXPECT_EQ(seen[1], (Lines{"X=9", "Y=2", "total=11"}));
    EXPECT_EQ(seen[2], (Lines{"X=11", "total=11"}));
}

TEST(BinGrouping, HandsTheReportCopiesInBinOrder) {
    EntryCells const cells{cell("Dev", 2, "Review"), cell("Blog", 1, "Post"),
                           cell("Dev", 3, "Testing")};
    core::BinGrouping const report = report_grouping(group_by_bin(cells));
    // Edited after report_grouping, this change must not reach the report, which still holds 2
    // hours for Review.
    cells[0].update([](core::TaskEntry& entry) { entry.spent = 9; });
    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(report[0].first, "Blog");
    EXPECT_EQ(report[1].first, "Dev");
    ASSERT_EQ(report[1].second.size(), 2u);
    EXPECT_EQ(report[1].second[0].label, "Review");
    EXPECT_EQ(report[1].second[0].spent, 2);
    EXPECT_EQ(report[1].second[1].label, "Testing");
}

}  // namespace
}  // namespace tembra::ui
