#include "date_text.hpp"
#include "entry_index.hpp"
#include "spent_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tembra::ui {
namespace {

TEST(ReadSpent, ReadsDecimalDigitsAndFallsBackToZero) {
    struct Case {
        std::string text;
        std::uint16_t spent;
    };
    for (auto const& [text, spent] : {
             Case{"7", 7},
             Case{"007", 7},
             Case{"+12", 12},
             Case{"65535", 65535},
             Case{"0", 0},
             Case{"", 0},
             Case{"65536", 0},
             Case{"70000", 0},
             Case{"-1", 0},
             Case{"2.5", 0},
             Case{"1e3", 0},
             Case{"+", 0},
             Case{"++1", 0},
             Case{" 1", 0},
             Case{"1 ", 0},
             Case{"x", 0},
         })
        EXPECT_EQ(read_spent(text), spent) << '"' << text << '"';
}

TEST(NextEntryIndex, FollowsTheCountWhileNothingWasRemoved) {
    EXPECT_EQ(next_entry_index(0, std::nullopt), 1);  // empty period
    EXPECT_EQ(next_entry_index(3, 2), 4);             // loaded 0, 1, 2
    EXPECT_EQ(next_entry_index(4, 4), 5);             // then the draft with 4 was added
}

TEST(NextEntryIndex, StaysAboveTheIndicesLeftAfterRemovals) {
    // Added 1 and 2 to an empty period, removed 1: the count alone would hand out 2 again.
    EXPECT_EQ(next_entry_index(1, 2), 3);
    // Then 3 was added: the next draft gets a new index, not 3 once more.
    EXPECT_EQ(next_entry_index(2, 3), 4);
}

TEST(NextEntryIndex, ReachesTheLastIndexAndGivesNothingPastIt) {
    EXPECT_EQ(next_entry_index(65534, 65533), 65535);
    EXPECT_EQ(next_entry_index(65535, 65534), 65535);  // loaded 0 to 65534: the last is still free
    EXPECT_EQ(next_entry_index(2, 65534), 65535);
    EXPECT_EQ(next_entry_index(65536, 65535), std::nullopt);
    EXPECT_EQ(next_entry_index(1, 65535), std::nullopt);
}

TEST(ReadDateInput, AppendsZeroSecondsInUtc) {
    auto const previous = core::parse_date_time("2024-03-05T14:07:33.250Z").value();
    EXPECT_EQ(core::format_date_input(previous), "2024-03-05T14:07");
    EXPECT_EQ(core::format_date_time(read_date_input("2024-03-05T15:00", previous)),
              "2024-03-05T15:00:00Z");
}

TEST(ReadDateInput, KeepsThePreviousDateWhenTheTextDoesNotRead) {
    auto const previous = core::parse_date_time("2024-03-05T14:07:33.250Z").value();
    for (std::string_view text : {"", "2024-03-05", "2024-03-05T15:00:30", "2024-02-30T15:00", "x"})
        EXPECT_EQ(read_date_input(text, previous), previous) << '"' << text << '"';
}

}  // namespace
}  // namespace tembra::ui
