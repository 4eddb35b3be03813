/*
 * Tests write_period_csv, read_period_csv and check_period_csv. Writing fills the caller's string
 * with a label,spent,bin,date header and one row per entry, in list order and without the index.
 * Reading finds columns by header name and numbers entries by row position. check_period_csv
 * applies the same rules without keeping entries, and every accepted and refused case runs through
 * both, so their results and messages must match.
 */
#include "tembra/core/period_csv.hpp"

#include <gtest/gtest.h>

#include "entry_matchers.hpp"

namespace tembra::core {
namespace {

using testing::at;
using testing::expect_entries;

// Wraps the writer, which fills a caller-owned string, into a returned value for comparisons.
std::string period_csv(const std::vector<TaskEntry>& entries) {
    std::string text;
    write_period_csv(entries, text);
    return text;
}

// Fields with a comma, quote, line feed or carriage return are quoted, with inner quotes doubled.
// Leading spaces are not quoted. The index is not written. An empty list gives empty text, not a
// lone header.
TEST(WritePeriodCsv, HeaderRowsAndQuoting) {
    const std::vector<TaskEntry> entries = {
        {0, "Review", 2, "Dev", at("2024-03-05T10:20:30Z")},
        {1, "a, \"b\"\nc", 0, "", at("2024-03-05T10:20:30.5Z")},
        {2, "  spaced", 65535, "cr\rbin", at("2024-03-05T10:20:30.000000001Z")},
    };
    EXPECT_EQ(period_csv(entries),
              "label,spent,bin,date\n"
              "Review,2,Dev,2024-03-05T10:20:30Z\n"
              "\"a, \"\"b\"\"\nc\",0,,2024-03-05T10:20:30.500Z\n"
              "  spaced,65535,\"cr\rbin\",2024-03-05T10:20:30.000000001Z\n");
    EXPECT_EQ(period_csv({}), "");
}

// The text is the caller's buffer, kept from one save to the next: nothing of an earlier, longer
// text may stay in it.
TEST(WritePeriodCsv, ReplacesWhatTheTextHeld) {
    const TaskEntry entry{0, "Review", 2, "Dev", at("2024-03-05T10:20:30Z")};
    std::string text;
    write_period_csv({entry, entry, entry}, text);
    write_period_csv({entry}, text);
    EXPECT_EQ(text, "label,spent,bin,date\nReview,2,Dev,2024-03-05T10:20:30Z\n");
    write_period_csv({}, text);
    EXPECT_EQ(text, "");
}

// Indexes 0 to 3 equal the row positions, so the entries compare equal after reading even though
// no index column is written.
TEST(ReadPeriodCsv, WrittenTextReadsBack) {
    std::vector<TaskEntry> entries = {
        {0, "a, \"b\"\nc", 7, "x,y", at("2024-03-05T10:20:30.5Z")},
        {1, "  lead", 1, " ", at("1999-12-31T23:59:59Z")},
        {2, "", 0, "", at("2024-03-05T10:20:30.000001Z")},
        {3, "naïve ✓", 1, "日本", at("0001-01-01T00:00:00Z")},
    };
    auto read = read_period_csv(period_csv(entries));
    ASSERT_TRUE(read) << read.error();
    expect_entries(read.value(), entries);
}

// The reader's tables hold for the check too, which a rewrite runs on the old file: it must accept
// what the reader accepts and refuse what it refuses, with the same message.
TEST(ReadPeriodCsv, AcceptedInputs) {
    // The reader takes indexes from row positions, so the second entry in each case carries 1.
    const TaskEntry review{0, "Review", 2, "Dev", at("2024-03-05T10:20:30Z")};
    const TaskEntry testing_entry{1, "Testing", 3, "Dev", at("2024-03-06T08:00:00Z")};
    struct Case {
        std::string_view name;
        std::string_view text;
        std::vector<TaskEntry> entries;
    };
    // A header missing a column is accepted as long as no row follows. Spent takes decimal digits
    // with an optional plus sign, or a lower-case 0x prefix followed by hex digits in either case.
    // A quoted field may hold CR LF and doubled quotes, and the date column accepts the parser's
    // admitted variants.
    const Case cases[] = {
        {"empty file", "", {}},
        {"header only", "label,spent,bin,date\n", {}},
        {"header lacking a column, no rows", "label,spent,bin\n", {}},
        {"CR LF, reordered columns, extra column",
         "date,bin,extra,spent,label\r\n"
         "2024-03-05T12:20:30+02:00,Dev,x,2,Review\r\n"
         "2024-03-06T08:00:00Z,Dev,y,3,Testing\r\n",
         {review, testing_entry}},
        {"CR line ends, blank lines, last record unended",
         "\nlabel,spent,bin,date\r\r\nReview,2,Dev,2024-03-05T10:20:30Z\n\n\n"
         "Testing,3,Dev,2024-03-06T08:00:00Z",
         {review, testing_entry}},
        {"hexadecimal and plus-signed spent",
         "label,spent,bin,date\nReview,0x1F,Dev,2024-03-05T10:20:30Z\n"
         "Testing,+3,Dev,2024-03-06T08:00:00Z\n",
         {{0, "Review", 31, "Dev", review.date}, testing_entry}},
        {"upper-case hexadecimal digits",
         "label,spent,bin,date\nReview,0xfFfF,Dev,2024-03-05T10:20:30Z\n",
         {{0, "Review", 65535, "Dev", review.date}}},
        {"quoted fields with line ends and doubled quotes",
         "label,spent,bin,date\n\"Re\r\nview \"\"x\"\"\",\"2\",Dev,2024-03-05T10:20:30Z\n",
         {{0, "Re\r\nview \"x\"", 2, "Dev", review.date}}},
        {"date with trailing space and admitted variants",
         "label,spent,bin,date\nReview,2,Dev,2024-03-05 10:20:30 UTC \n",
         {review}},
    };
    for (const auto& c : cases) {
        auto read = read_period_csv(c.text);
        ASSERT_TRUE(read) << c.name << ": " << read.error();
        SCOPED_TRACE(c.name);
        expect_entries(read.value(), c.entries);
        auto checked = check_period_csv(c.text);
        EXPECT_TRUE(checked) << checked.error();
    }
}

// Records are counted from 0 after the header, so the third row is record 2. Header names are case
// sensitive. Spent refuses a decimal point, a minus sign, a leading space, empty text, a bare or
// upper-case prefix, a sign before 0x, and 0x10000, which is above 65535. Messages are matched on
// a part only, but the check must give the reader's exact message.
TEST(ReadPeriodCsv, RefusedInputs) {
    constexpr std::string_view header = "label,spent,bin,date\n";
    constexpr std::string_view good = "Review,2,Dev,2024-03-05T10:20:30Z\n";
    struct Case {
        std::string text;
        std::string_view message_part;
    };
    const Case cases[] = {
        {"label,spent,bin\nReview,2,Dev\n", "missing field `date`"},
        {"label,spent,label,bin,date\nA,2,B,Dev,2024-03-05T10:20:30Z\n", "duplicate field `label`"},
        {"Label,spent,bin,date\nReview,2,Dev,2024-03-05T10:20:30Z\n", "missing field `label`"},
        {std::string(header) + std::string(good) + std::string(good) +
             "Review,65536,Dev,2024-03-05T10:20:30Z\n",
         "record 2"},
        {std::string(header) + "Review,2.5,Dev,2024-03-05T10:20:30Z\n", "`spent`"},
        {std::string(header) + "Review,-1,Dev,2024-03-05T10:20:30Z\n", "`spent`"},
        {std::string(header) + "Review, 2,Dev,2024-03-05T10:20:30Z\n", "`spent`"},
        {std::string(header) + "Review,,Dev,2024-03-05T10:20:30Z\n", "`spent`"},
        {std::string(header) + "Review,0x,Dev,2024-03-05T10:20:30Z\n", "`spent`"},
        {std::string(header) + "Review,0X1F,Dev,2024-03-05T10:20:30Z\n", "`spent`"},
        {std::string(header) + "Review,+0x1F,Dev,2024-03-05T10:20:30Z\n", "`spent`"},
        {std::string(header) + "Review,0x10000,Dev,2024-03-05T10:20:30Z\n", "`spent`"},
        {std::string(header) + "Review,2,Dev,2024-03-05\n", "premature end of input"},
        {std::string(header) + "Review,2,Dev,2024-03-05T10:20:30Z,extra\n", "found 5 fields"},
        {std::string(header) + "Review,2,Dev\n", "found 3 fields"},
        {std::string(header) + "Re\xffview,2,Dev,2024-03-05T10:20:30Z\n", "invalid UTF-8"},
        {std::string(header) + "\"Re\xed\xa0\x80view\",2,Dev,2024-03-05T10:20:30Z\n",
         "invalid UTF-8"},
    };
    for (const auto& c : cases) {
        auto read = read_period_csv(c.text);
        ASSERT_FALSE(read) << c.text;
        EXPECT_NE(read.error().find(c.message_part), std::string::npos)
            << c.text << " gave " << read.error();
        auto checked = check_period_csv(c.text);
        ASSERT_FALSE(checked) << c.text;
        EXPECT_EQ(checked.error(), read.error());
    }
}

// 65536 rows take indexes 0 to 65535, the full u16 range. One more row, record 65536, is refused
// by the reader and the check alike.
TEST(ReadPeriodCsv, EveryRowHasAnIndexOfItsOwn) {
    std::vector<TaskEntry> entries(65536, TaskEntry{0, "t", 1, "b", at("2024-01-01T00:00:00Z")});
    auto read = read_period_csv(period_csv(entries));
    ASSERT_TRUE(read);
    ASSERT_EQ(read.value().size(), 65536u);
    EXPECT_EQ(read.value()[65535].index, 65535);

    EXPECT_TRUE(check_period_csv(period_csv(entries)));

    entries.push_back(entries.back());
    const auto text = period_csv(entries);
    read = read_period_csv(text);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), "record 65536: a period holds at most 65536 rows");
    auto checked = check_period_csv(text);
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error(), read.error());
}

}  // namespace
}  // namespace tembra::core
