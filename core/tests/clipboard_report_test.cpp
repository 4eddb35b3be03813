/*
 * Checks the layout of the clipboard report: a line per task, a separator, a sum per bin in
 * grouping order, a second separator, then the total. The layout is built from 4-byte cells. The
 * label column gets one more cell than its longest label's byte length divided by 4, and padding
 * never cuts a longer text. The expected reports are written line by line and joined with CRLF.
 */
#include "tembra/core/clipboard_report.hpp"

#include <gtest/gtest.h>

namespace tembra::core {
namespace {

TaskEntry task(std::string label, std::uint16_t spent, std::string bin) {
    // Index 0 and a default DateTime: the report tests read only the label, spent and bin.
    return {0, std::move(label), spent, std::move(bin), DateTime()};
}

// CRLF goes between lines only, so an expected report has no line end after its last line.
std::string lines(std::initializer_list<std::string_view> parts) {
    std::string joined;
    for (auto part : parts) {
        if (!joined.empty()) {
            joined += "\r\n";
        }
        joined += part;
    }
    return joined;
}

TEST(ClipboardReport, OneBin) {
    BinGrouping grouping = {{"Dev", {task("Review", 2, "Dev"), task("Testing", 3, "Dev")}}};
    // "Testing" has 7 bytes, so the label column is 7/4+1 = 2 cells, 8 bytes, and "TOTAL" is
    // padded to 8.
    EXPECT_EQ(clipboard_report(grouping), lines({
                                              "Review  2   Dev",
                                              "Testing 3   Dev",
                                              "============================",
                                              "        5   Dev",
                                              "============================",
                                              "TOTAL   5",
                                          }));
}

TEST(ClipboardReport, EmptyGrouping) {
    // With no tasks, the label column is 0 wide, so "TOTAL" is not padded and the total follows it
    // directly.
    EXPECT_EQ(clipboard_report({}),
              lines({"============================", "============================", "TOTAL0"}));
}

TEST(ClipboardReport, BinsKeepTheGroupingOrderInBothSections) {
    BinGrouping grouping = {{"Zeta", {task("a", 1, "Zeta"), task("b", 2, "Zeta")}},
                            {"Alpha", {task("c", 4, "Alpha")}}};
    // The longest label "a" makes the column one 4-byte cell; "TOTAL" is 5 bytes and overflows it
    // unpadded, giving "TOTAL7".
    EXPECT_EQ(clipboard_report(grouping), lines({
                                              "a   1   Zeta",
                                              "b   2   Zeta",
                                              "c   4   Alpha",
                                              "============================",
                                              "    3   Zeta",
                                              "    4   Alpha",
                                              "============================",
                                              "TOTAL7",
                                          }));
}

TEST(ClipboardReport, WideNumbersAreNotCut) {
    BinGrouping grouping = {{"B", {task("abcdefgh", 1234, "B"), task("x", 12345, "B")}}};
    // The 4-byte spent cell holds "1234" with no room for a space before the bin, and "12345"
    // overflows it rather than being cut.
    EXPECT_EQ(clipboard_report(grouping), lines({
                                              "abcdefgh    1234B",
                                              "x           12345B",
                                              "============================",
                                              "            13579B",
                                              "============================",
                                              "TOTAL       13579",
                                          }));
}

TEST(ClipboardReport, SumsAbove65535AreShownWhole) {
    BinGrouping grouping = {{"A", {task("a", 65535, "A"), task("b", 2, "A")}},
                            {"B", {task("c", 65535, "B")}}};
    const auto report = clipboard_report(grouping);
    // 65535 + 2 = 65537 shows that bin sums and the total are not held to the 16-bit range of one
    // entry's spent.
    EXPECT_NE(report.find("    65537A"), std::string::npos) << report;
    EXPECT_NE(report.find("TOTAL131072"), std::string::npos) << report;
}

TEST(LabelCells, WidthIsInBytes) {
    struct Case {
        std::string label;
        std::size_t cells;
    };
    const Case cases[] = {{"", 1},        {"abc", 1},      {"abcd", 2},
                          {"abcdefg", 2}, {"abcdefgh", 3}, {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(longest_task({task(c.label, 1, "b")}), c.label.size());
        // Worked example: "abcd" is 4 bytes, giving 2 label cells, so 8 + 4 for spent + 1 for bin
        // "b" = 13; the 8-byte "é" label gets 3 cells, as width counts bytes.
        EXPECT_EQ(celled_task(task(c.label, 1, "b"), c.label.size()).size(), c.cells * 4 + 4 + 1)
            << c.label;
    }
}

TEST(FillCell, PadsButNeverCuts) {
    EXPECT_EQ(fill_cell("ab", 1), "ab  ");
    EXPECT_EQ(fill_cell("abcd", 1), "abcd");
    EXPECT_EQ(fill_cell("TOTAL", 1), "TOTAL");
    // Two cells make an 8-byte field, so one space is padded out to eight.
    EXPECT_EQ(fill_cell(" ", 2), "        ");
}

}  // namespace
}  // namespace tembra::core
