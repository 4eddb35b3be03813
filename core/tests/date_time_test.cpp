/*
 * Checks parse_date_time, format_date_time and format_date_input against tables of literal texts
 * and Unix second counts, and checks that formatted text parses back to the same DateTime. A
 * DateTime is read through unix_seconds() and nanoseconds(). A leap second is held as the 23:59:59
 * second with a nanosecond count of 1,000,000,000 or more. Refused texts are compared by the
 * message their error gives. The read-back tests sweep years 0 to 9999 and the ends of the
 * six-digit year range, so formatting and parsing must agree on every fraction width and year
 * sign.
 */
#include "tembra/core/date_time.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace tembra::core {
namespace {

// Seconds in a day, used to step a whole year back from year 0 and in the read-back sweep.
constexpr std::int64_t day = 86400;
// 2024-03-05T10:20:30Z
constexpr std::int64_t march_5 = 1709634030;

// Offsets are subtracted to reach UTC: 05:50:30-04:30 plus 4:30 is 10:20:30Z, the same march_5.
// The 23:59:59-23:59 row lands on 2024-03-06T23:58:59Z, which its sum spells out as the gap from
// march_5 to 23:59:59 plus the offset. T and Z match in either case, a single space may replace T
// or come before UTC, UTC may replace Z, and trailing whitespace is allowed.
TEST(ParseDateTime, AcceptedForms) {
    struct Case {
        std::string_view text;
        std::int64_t seconds;
        std::uint32_t nanoseconds;
    };
    // A fraction of more than nine digits still parses, and the thirteen-digit row yields its
    // first nine. Years outside 0000 to 9999 take a sign and may run to six digits; -0001 is 365
    // days before 0000-01-01 because year -1 is not a leap year. In the leap-second rows the
    // offset is removed first, so 00:59:60+01:00 and 15:59:60-08:00 both name a UTC 23:59:60.
    const Case cases[] = {
        {"2024-03-05T10:20:30Z", march_5, 0},
        {"2024-03-05T12:20:30+02:00", march_5, 0},
        {"2024-03-05T05:50:30-04:30", march_5, 0},
        {"2024-03-05T10:20:30.5Z", march_5, 500000000},
        {"2024-03-05T10:20:30.123Z", march_5, 123000000},
        {"2024-03-05T10:20:30.000001Z", march_5, 1000},
        {"2024-03-05T10:20:30.000000001Z", march_5, 1},
        {"2024-03-05T10:20:30.1234567891234Z", march_5, 123456789},
        {"2024-03-05t10:20:30z", march_5, 0},
        {"2024-03-05 10:20:30Z", march_5, 0},
        {"2024-03-05T10:20:30UTC", march_5, 0},
        {"2024-03-05 10:20:30 utc", march_5, 0},
        {"2024-03-05T10:20:30Z \t\n", march_5, 0},
        {"2024-03-05T23:59:59-23:59", march_5 + 13 * 3600 + 39 * 60 + 29 + 23 * 3600 + 59 * 60, 0},
        {"1970-01-01T00:00:00Z", 0, 0},
        {"1969-12-31T23:59:59.999Z", -1, 999000000},
        {"0000-01-01T00:00:00Z", -62167219200, 0},
        {"9999-12-31T23:59:59Z", 253402300799, 0},
        {"2024-02-29T00:00:00Z", 1709164800, 0},
        {"2000-01-01T00:00:00+00:30", 946684800 - 1800, 0},
        {"-0001-01-01T00:00:00Z", -62167219200 - 365 * day, 0},
        {"+10000-01-01T00:00:00Z", 253402300800, 0},
        {"+999999-12-31T23:59:59Z", 31494784780799, 0},
        {"-999999-01-01T00:00:00Z", -31619087596800, 0},
        // A leap second is the second after :59, kept in the nanoseconds.
        {"2016-12-31T23:59:60Z", 1483228799, 1000000000},
        {"2016-12-31T23:59:60.5Z", 1483228799, 1500000000},
        {"2017-01-01T00:59:60.000000001+01:00", 1483228799, 1000000001},
        {"1990-12-31T15:59:60-08:00", 662687999, 1000000000},
        {"2016-12-31T18:29:60-05:30", 1483228799, 1000000000},
    };
    for (const auto& c : cases) {
        auto parsed = parse_date_time(c.text);
        // ASSERT stops at the first refused text, since value() below needs a parsed result.
        ASSERT_TRUE(parsed) << c.text << ": " << message(parsed.error());
        EXPECT_EQ(parsed.value().unix_seconds(), c.seconds) << c.text;
        EXPECT_EQ(parsed.value().nanoseconds(), c.nanoseconds) << c.text;
    }
}

// A lone U where UTC was started reads as premature end of input, while GMT or a second space is
// an invalid character. Z followed by x is trailing input, though Z followed by whitespace alone
// is accepted. Field ranges are checked before the calendar: month 13 is out of range, while
// February 29 of 2023 or 1900 is an impossible date.
TEST(ParseDateTime, RefusedForms) {
    struct Case {
        std::string_view text;
        std::string_view message;
    };
    // Offset rows are judged after conversion to UTC: +999999-12-31T23:59:59-23:59 falls in year
    // 1000000 and is out of range. For second 60 the range error comes first, as
    // +999999-12-31T23:59:60-00:01 shows. Otherwise 23:59:60+01:00 becomes 22:59:60 UTC, which
    // cannot hold a leap second.
    const Case cases[] = {
        {"", "premature end of input"},
        {"2024-03-05", "premature end of input"},
        {"2024-03-05T10:20", "premature end of input"},
        {"2024-03-05T10:20:30", "premature end of input"},
        {"2024-03-05T10:20:30.", "premature end of input"},
        {"2024-03-05T10:20:30+02", "premature end of input"},
        {"2024-03-05T10:20:30U", "premature end of input"},
        {"2024-3-05T10:20:30Z", "input contains invalid characters"},
        {"2024/03/05T10:20:30Z", "input contains invalid characters"},
        {"2024-03-05X10:20:30Z", "input contains invalid characters"},
        {"2024-03-05  10:20:30Z", "input contains invalid characters"},
        {"2024-03-05T10:20:30.Z", "input contains invalid characters"},
        {"2024-03-05T10:20:30+0200", "input contains invalid characters"},
        {"2024-03-05T10:20:30GMT", "input contains invalid characters"},
        {"2024-03-05T10:20:30  UTC", "input contains invalid characters"},
        {" 2024-03-05T10:20:30Z", "input contains invalid characters"},
        {"2024-03-05T10:20:30Zx", "trailing input"},
        {"2024-03-05T10:20:30Z x", "trailing input"},
        {"2024-13-05T10:20:30Z", "input is out of range"},
        {"2024-00-05T10:20:30Z", "input is out of range"},
        {"2024-03-32T10:20:30Z", "input is out of range"},
        {"2024-03-05T24:00:00Z", "input is out of range"},
        {"2024-03-05T10:60:00Z", "input is out of range"},
        {"2024-03-05T10:20:61Z", "input is out of range"},
        // Valid text whose UTC year would need a seventh digit.
        {"+999999-12-31T23:59:59-23:59", "input is out of range"},
        {"+999999-12-31T23:59:60-00:01", "input is out of range"},
        {"-999999-01-01T00:00:00+00:01", "input is out of range"},
        {"2024-03-05T10:20:30+24:00", "input is out of range"},
        {"2024-03-05T10:20:30+01:60", "input is out of range"},
        {"2023-02-29T10:20:30Z", "no possible date and time matching input"},
        {"2024-04-31T10:20:30Z", "no possible date and time matching input"},
        {"1900-02-29T10:20:30Z", "no possible date and time matching input"},
        // Second 60 only where the UTC time is 23:59.
        {"1998-12-31T22:59:60Z", "no possible date and time matching input"},
        {"1998-12-31T23:58:60Z", "no possible date and time matching input"},
        {"2016-12-31T23:59:60+01:00", "no possible date and time matching input"},
        {"2016-12-31T23:59:60.5-00:01", "no possible date and time matching input"},
    };
    for (const auto& c : cases) {
        auto parsed = parse_date_time(c.text);
        ASSERT_FALSE(parsed) << c.text;
        EXPECT_EQ(message(parsed.error()), c.message) << c.text;
    }
}

// Fractions take three, six or nine digits, the fewest that hold the nanoseconds exactly:
// 500000000 gives .500, 120000 gives .000120 and 1 gives .000000001. A nanosecond count of
// 1,000,000,000 or more on the 23:59:59 second is written as second 60, with the remainder
// 250000000 written as .250. Years above 9999 carry a plus sign and years below 0 a minus sign.
TEST(FormatDateTime, FractionDigitsAndYears) {
    struct Case {
        DateTime time;
        std::string_view text;
    };
    const Case cases[] = {
        {DateTime::from_unix(march_5, 0), "2024-03-05T10:20:30Z"},
        {DateTime::from_unix(march_5, 500000000), "2024-03-05T10:20:30.500Z"},
        {DateTime::from_unix(march_5, 1000), "2024-03-05T10:20:30.000001Z"},
        {DateTime::from_unix(march_5, 1), "2024-03-05T10:20:30.000000001Z"},
        {DateTime::from_unix(march_5, 120000), "2024-03-05T10:20:30.000120Z"},
        {DateTime::from_unix(-1, 0), "1969-12-31T23:59:59Z"},
        {DateTime::from_unix(-62167219200, 0), "0000-01-01T00:00:00Z"},
        {DateTime::from_unix(-62167219200 - 365 * day, 0), "-0001-01-01T00:00:00Z"},
        {DateTime::from_unix(253402300800, 0), "+10000-01-01T00:00:00Z"},
        {DateTime::from_unix(31494784780799, 0), "+999999-12-31T23:59:59Z"},
        {DateTime::from_unix(1483228799, 1000000000), "2016-12-31T23:59:60Z"},
        {DateTime::from_unix(1483228799, 1250000000), "2016-12-31T23:59:60.250Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_date_time(c.time), c.text);
    }
}

// Even the smallest and largest int64 second counts format, as twelve-digit years, though parsing
// accepts at most six year digits. format_date_input drops the seconds but keeps the full year.
TEST(FormatDateTime, EverySecondCountIsWritten) {
    EXPECT_EQ(format_date_time(DateTime::from_unix(std::numeric_limits<std::int64_t>::min(), 0)),
              "-292277022657-01-27T08:29:52Z");
    EXPECT_EQ(format_date_time(DateTime::from_unix(std::numeric_limits<std::int64_t>::max(), 0)),
              "+292277026596-12-04T15:30:07Z");
    EXPECT_EQ(format_date_input(DateTime::from_unix(std::numeric_limits<std::int64_t>::min(), 0)),
              "-292277022657-01-27T08:29");
}

// The last second of +999999 with 1999999999 nanoseconds is written as 23:59:60.999999999 and must
// read back as the same value. A count of -1 with 1000000001 nanoseconds is the leap second after
// 1969-12-31T23:59:59.
TEST(FormatDateTime, TheEdgesOfTheRangeAndLeapSecondsReadBack) {
    const DateTime times[] = {
        DateTime::from_unix(31494784780799, 1999999999),
        DateTime::from_unix(-31619087596800, 0),
        DateTime::from_unix(1483228799, 1000000000),
        DateTime::from_unix(-1, 1000000001),
    };
    for (const auto& time : times) {
        auto parsed = parse_date_time(format_date_time(time));
        ASSERT_TRUE(parsed) << format_date_time(time);
        EXPECT_EQ(parsed.value(), time) << format_date_time(time);
    }
}

TEST(FormatDateTime, WrittenTextReadsBackToTheSameInstant) {
    // Every 97 days and 13,337 seconds across years 0 to 9999, with fractions of each width.
    const std::uint32_t fractions[] = {0, 250000000, 123456000, 987654321};
    int checked = 0;
    // 97 days plus 13,337 seconds is not a whole number of days, so the time of day moves from one
    // sample to the next. checked++ % 4 cycles through fractions of zero, three, six and nine
    // written digits.
    for (std::int64_t seconds = -62167219200; seconds < 253402300799; seconds += 97 * day + 13337) {
        const auto time = DateTime::from_unix(seconds, fractions[checked++ % 4]);
        auto parsed = parse_date_time(format_date_time(time));
        ASSERT_TRUE(parsed) << format_date_time(time);
        EXPECT_EQ(parsed.value(), time) << format_date_time(time);
    }
}

// format_date_input keeps only the date and the time to the minute, so the 999 nanoseconds and the
// 30 seconds of march_5 are dropped. Adding :00Z therefore reads back as march_5 - 30.
TEST(FormatDateInput, MinutesOnly) {
    EXPECT_EQ(format_date_input(DateTime::from_unix(march_5, 999)), "2024-03-05T10:20");
    auto read_back = parse_date_time(format_date_input(DateTime::from_unix(march_5, 0)) + ":00Z");
    ASSERT_TRUE(read_back);
    EXPECT_EQ(read_back.value(), DateTime::from_unix(march_5 - 30, 0));
}

}  // namespace
}  // namespace tembra::core
