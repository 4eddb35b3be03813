/*
 * Converts between DateTime, a count of Unix seconds with nanoseconds, and RFC 3339 text.
 * parse_date_time walks the text once with a Scanner, checks each field's range, folds the zone
 * offset into a UTC second count and limits it to years the writer can print. write_date_time
 * splits the count back into a civil date and time with floor division and always writes UTC with
 * a Z. A leap second travels as second 59 with a nanosecond count of one second or more, which the
 * writer turns back into second 60.
 */
#include "tembra/core/date_time.hpp"

namespace tembra::core {

namespace {

constexpr std::int64_t seconds_per_day = 86400;
constexpr std::uint32_t nanoseconds_per_second = 1000000000;
// The year field holds at most six digits after its sign.
constexpr std::int64_t max_year = 999999;

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
constexpr std::int64_t days_from_civil(std::int64_t year, unsigned month, unsigned day) {
    // January and February count as months of the year before, so each year runs March to February
    // and a leap day falls at its end.
    year -= month <= 2 ? 1 : 0;
    // Eras of 400 years (146097 days) round towards negative infinity: year -1 falls in era -1.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto year_of_era = static_cast<unsigned>(year - era * 400);
    const unsigned day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    // 719468 is the day count from 0000-03-01 to 1970-01-01. Example 2000-03-01: era 5,
    // year_of_era 0, day_of_year 0, so 5 * 146097 - 719468 = 11017.
    return era * 146097 + static_cast<std::int64_t>(day_of_era) - 719468;
}

struct CivilDate {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

constexpr CivilDate civil_from_days(std::int64_t days) {
    // The inverse of days_from_civil: shifts the count to start at 0000-03-01, finds the era, then
    // the year of era and the March-based day of year.
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto day_of_era = static_cast<unsigned>(days - era * 146097);
    const unsigned year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const unsigned day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    // mp counts months from March (0); mp 10 and 11 are January and February, which belong to the
    // next civil year, hence the year step on return.
    const unsigned mp = (5 * day_of_year + 2) / 153;
    const unsigned day = day_of_year - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = static_cast<std::int64_t>(year_of_era) + era * 400;
    return {year + (month <= 2 ? 1 : 0), month, day};
}

// The instants whose UTC year the year field can hold.
constexpr std::int64_t earliest_seconds = days_from_civil(-max_year, 1, 1) * seconds_per_day;
constexpr std::int64_t latest_seconds = days_from_civil(max_year + 1, 1, 1) * seconds_per_day - 1;

static_assert(days_from_civil(1970, 1, 1) == 0);
static_assert(days_from_civil(2000, 3, 1) == 11017);
static_assert(civil_from_days(11017).year == 2000 && civil_from_days(11017).month == 3);
static_assert(civil_from_days(-1).year == 1969 && civil_from_days(-1).day == 31);

// Right for negative years too: a multiple gives remainder zero whatever its sign, so year -4 is a
// leap year.
constexpr bool is_leap_year(std::int64_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

constexpr unsigned days_in_month(std::int64_t year, unsigned month) {
    constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must be 1 to 12; parse_date_time calls this only after check_range has passed the
    // month.
    return month == 2 && is_leap_year(year) ? 29 : days[month - 1];
}

constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

constexpr char to_lower(char c) {
    // ASCII letters only; every other byte passes through unchanged.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

constexpr bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

class Scanner {
public:
    explicit Scanner(std::string_view text) : m_text(text) {}

    bool at_end() const { return m_position == m_text.size(); }
    // peek and advance assume the scanner is not at its end; every caller checks at_end before
    // peeking.
    char peek() const { return m_text[m_position]; }
    void advance() { ++m_position; }
    std::string_view rest() const { return m_text.substr(m_position); }

    // Exactly count digits.
    Result<unsigned, DateTimeError> digits(unsigned count) {
        // An end of text before count digits is TooShort, any other byte Invalid; expect makes the
        // same split. count is at most 4 here, so value cannot overflow.
        unsigned value = 0;
        for (unsigned i = 0; i < count; ++i) {
            if (at_end()) {
                return fail(DateTimeError::TooShort);
            }
            if (!is_digit(peek())) {
                return fail(DateTimeError::Invalid);
            }
            value = value * 10 + static_cast<unsigned>(peek() - '0');
            advance();
        }
        return value;
    }

    Result<void, DateTimeError> expect(char c) {
        if (at_end()) {
            return fail(DateTimeError::TooShort);
        }
        if (peek() != c) {
            return fail(DateTimeError::Invalid);
        }
        advance();
        return success;
    }

private:
    std::string_view m_text;
    std::size_t m_position = 0;
};

Result<void, DateTimeError> check_range(unsigned value, unsigned low, unsigned high) {
    if (value < low || value > high) {
        return fail(DateTimeError::OutOfRange);
    }
    return success;
}

// "HH:MM" (hours 0 to 23, minutes 0 to 59), as times of day and offsets give them, in seconds.
Result<std::int64_t, DateTimeError> scan_hours_minutes(Scanner& scanner) {
    // Example: "23:59" gives 23 * 3600 + 59 * 60 = 86340 seconds.
    auto hours = TEMBRA_TRY(scanner.digits(2));
    TEMBRA_TRY(check_range(hours, 0, 23));
    TEMBRA_TRY(scanner.expect(':'));
    auto minutes = TEMBRA_TRY(scanner.digits(2));
    TEMBRA_TRY(check_range(minutes, 0, 59));
    return std::int64_t{hours} * 3600 + std::int64_t{minutes} * 60;
}

// A year of four digits, or a sign and four to six digits as the writer gives years outside
// 0 to 9999 (up to max_year).
Result<std::int64_t, DateTimeError> scan_year(Scanner& scanner) {
    if (scanner.at_end()) {
        return fail(DateTimeError::TooShort);
    }
    // Without a sign exactly four digits are read; a fifth digit is left for the following '-'
    // check, which fails as Invalid.
    if (scanner.peek() != '+' && scanner.peek() != '-') {
        auto year = TEMBRA_TRY(scanner.digits(4));
        return static_cast<std::int64_t>(year);
    }
    const bool negative = scanner.peek() == '-';
    scanner.advance();
    auto year = TEMBRA_TRY(scanner.digits(4));
    std::int64_t value = year;
    // After a sign four digits are required and up to two more are taken, so "+123456" gives
    // 123456, the largest magnitude max_year allows; a seventh digit is left for the next check.
    for (int extra = 0; extra < 2 && !scanner.at_end() && is_digit(scanner.peek()); ++extra) {
        value = value * 10 + (scanner.peek() - '0');
        scanner.advance();
    }
    // "-0000" yields year 0, the same as "0000".
    return negative ? -value : value;
}

// The offset east of UTC in seconds.
Result<std::int64_t, DateTimeError> scan_offset(Scanner& scanner) {
    if (scanner.at_end()) {
        return fail(DateTimeError::TooShort);
    }
    const char c = scanner.peek();
    if (c == 'Z' || c == 'z') {
        scanner.advance();
        return std::int64_t{0};
    }
    if (c == '+' || c == '-') {
        scanner.advance();
        const std::int64_t offset = TEMBRA_TRY(scan_hours_minutes(scanner));
        // Example: "+05:30" gives 19800 and "-05:30" gives -19800; parse_date_time subtracts this
        // from the local time.
        return c == '-' ? -offset : offset;
    }
    // "UTC" in any letter case, with or without one space before it.
    if (scanner.peek() == ' ') {
        scanner.advance();
    }
    for (char expected : std::string_view("utc")) {
        if (scanner.at_end()) {
            return fail(DateTimeError::TooShort);
        }
        if (to_lower(scanner.peek()) != expected) {
            return fail(DateTimeError::Invalid);
        }
        scanner.advance();
    }
    return std::int64_t{0};
}

// Fraction digits after the point; digits beyond nanoseconds are read and dropped.
Result<std::uint32_t, DateTimeError> scan_fraction(Scanner& scanner) {
    if (scanner.at_end()) {
        return fail(DateTimeError::TooShort);
    }
    if (!is_digit(scanner.peek())) {
        return fail(DateTimeError::Invalid);
    }
    std::uint32_t value = 0;
    int count = 0;
    // Every digit is consumed, so a long fraction never leaves digits behind for the offset to
    // trip on.
    for (; !scanner.at_end() && is_digit(scanner.peek()); scanner.advance(), ++count) {
        if (count < 9) {
            value = value * 10 + static_cast<std::uint32_t>(scanner.peek() - '0');
        }
    }
    // Pads to nine digits: ".5" becomes 500000000 nanoseconds, ".1234567891" keeps 123456789.
    for (; count < 9; ++count) {
        value *= 10;
    }
    return value;
}

char* write_digits(char* out, std::uint64_t value, int width) {
    // Fills from the right with leading zeros: 7 at width 2 gives "07". A value wider than width
    // loses its high digits, so each caller passes a width that fits.
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return out + width;
}

char* write_year(char* out, std::int64_t year) {
    // Years 0 to 9999 take four plain digits; others take a sign and at least four, so -5 gives
    // "-0005" and 12345 gives "+12345", forms scan_year reads back.
    if (year >= 0 && year <= 9999) {
        return write_digits(out, static_cast<std::uint64_t>(year), 4);
    }
    *out++ = year < 0 ? '-' : '+';
    const std::uint64_t magnitude =
        year < 0 ? static_cast<std::uint64_t>(-(year + 1)) + 1 : static_cast<std::uint64_t>(year);
    int width = 4;
    // Each power of ten above 9999 in the magnitude adds one digit to the width.
    for (std::uint64_t rest = magnitude / 10000; rest != 0; rest /= 10) {
        ++width;
    }
    return write_digits(out, magnitude, width);
}

// Division rounding towards negative infinity, with a remainder from 0 to divisor - 1; neither
// overflows for any value.
struct FloorDivision {
    std::int64_t quotient;
    std::int64_t remainder;
};

constexpr FloorDivision floor_divide(std::int64_t value, std::int64_t divisor) {
    // Example: -1 by 86400 gives quotient 0 and remainder -1 from C++ division, corrected to -1
    // and 86399. The correction lands in range only for a positive divisor.
    const std::int64_t quotient = value / divisor;
    const std::int64_t remainder = value % divisor;
    if (remainder < 0) {
        return {quotient - 1, remainder + divisor};
    }
    return {quotient, remainder};
}

// Writes "YYYY-MM-DDTHH:MM" and, with seconds, ":SS[.fraction]Z"; returns the end.
enum class Precision { Minutes, Full };

char* write_date_time(char* out, DateTime time, Precision precision) {
    // Floor division keeps instants before 1970 on the right day: -1 becomes day -1 (1969-12-31)
    // at second 86399, 23:59:59.
    const auto [days, seconds] = floor_divide(time.unix_seconds(), seconds_per_day);
    const auto second_of_day = static_cast<unsigned>(seconds);
    const CivilDate date = civil_from_days(days);
    out = write_year(out, date.year);
    *out++ = '-';
    out = write_digits(out, date.month, 2);
    *out++ = '-';
    out = write_digits(out, date.day, 2);
    *out++ = 'T';
    out = write_digits(out, second_of_day / 3600, 2);
    *out++ = ':';
    out = write_digits(out, second_of_day / 60 % 60, 2);
    if (precision == Precision::Minutes) {
        return out;
    }
    *out++ = ':';
    // A leap second is written as second 60 of its minute.
    const bool leap = time.nanoseconds() >= nanoseconds_per_second;
    out = write_digits(out, leap ? 60 : second_of_day % 60, 2);
    const std::uint32_t nanoseconds = time.nanoseconds() - (leap ? nanoseconds_per_second : 0);
    if (nanoseconds != 0) {
        *out++ = '.';
        // The fraction takes the fewest of 3, 6 or 9 digits that hold it exactly: 500000000 writes
        // ".500", 123000 writes ".000123", 1500 writes ".000001500".
        if (nanoseconds % 1000000 == 0) {
            out = write_digits(out, nanoseconds / 1000000, 3);
        } else if (nanoseconds % 1000 == 0) {
            out = write_digits(out, nanoseconds / 1000, 6);
        } else {
            out = write_digits(out, nanoseconds, 9);
        }
    }
    *out++ = 'Z';
    return out;
}

// Long enough for any 64-bit second count.
constexpr std::size_t max_date_time_length = 48;

}  // namespace

DateTime DateTime::from_unix_ticks(std::int64_t count, std::int64_t ticks_per_second) {
    const auto [seconds, ticks] = floor_divide(count, ticks_per_second);
    // The tick remainder is scaled by a whole number of nanoseconds per tick, which is exact only
    // when ticks_per_second divides 1000000000. Example: count -1 at 1000 ticks per second gives
    // second -1 and 999000000 nanoseconds.
    return from_unix(
        seconds, static_cast<std::uint32_t>(ticks * (nanoseconds_per_second / ticks_per_second)));
}

std::string_view message(DateTimeError error) {
    switch (error) {
        case DateTimeError::OutOfRange:
            return "input is out of range";
        case DateTimeError::Impossible:
            return "no possible date and time matching input";
        case DateTimeError::Invalid:
            return "input contains invalid characters";
        case DateTimeError::TooShort:
            return "premature end of input";
        case DateTimeError::TooLong:
            return "trailing input";
    }
    // An empty text for a value outside the enumerators.
    return {};
}

Result<DateTime, DateTimeError> parse_date_time(std::string_view text) {
    // Fields are read in order: year, month 1 to 12, day 1 to 31, a 'T', 't' or space, hours and
    // minutes, seconds 0 to 60, an optional fraction and a required offset; the first fault in
    // that order is the error returned.
    Scanner scanner(text);
    auto year = TEMBRA_TRY(scan_year(scanner));
    TEMBRA_TRY(scanner.expect('-'));
    auto month = TEMBRA_TRY(scanner.digits(2));
    TEMBRA_TRY(check_range(month, 1, 12));
    TEMBRA_TRY(scanner.expect('-'));
    auto day = TEMBRA_TRY(scanner.digits(2));
    TEMBRA_TRY(check_range(day, 1, 31));
    if (scanner.at_end()) {
        return fail(DateTimeError::TooShort);
    }
    if (scanner.peek() != 'T' && scanner.peek() != 't' && scanner.peek() != ' ') {
        return fail(DateTimeError::Invalid);
    }
    scanner.advance();
    const std::int64_t hours_minutes = TEMBRA_TRY(scan_hours_minutes(scanner));
    TEMBRA_TRY(scanner.expect(':'));
    auto second = TEMBRA_TRY(scanner.digits(2));
    // RFC 3339 allows a leap second; it is kept as an extra second within second 59.
    TEMBRA_TRY(check_range(second, 0, 60));
    const bool leap_second = second == 60;
    std::uint32_t nanoseconds = 0;
    if (!scanner.at_end() && scanner.peek() == '.') {
        scanner.advance();
        auto fraction = TEMBRA_TRY(scan_fraction(scanner));
        nanoseconds = fraction;
    }
    // Second 59 places the instant on the last whole second of the minute; the extra second lives
    // only in the nanoseconds, so "23:59:60.5Z" keeps 1500000000.
    if (leap_second) {
        second = 59;
        nanoseconds += nanoseconds_per_second;
    }
    auto offset = TEMBRA_TRY(scan_offset(scanner));
    // Whitespace after the offset is accepted; anything else left over is TooLong.
    while (!scanner.at_end() && is_space(scanner.peek())) {
        scanner.advance();
    }
    if (!scanner.at_end()) {
        return fail(DateTimeError::TooLong);
    }
    // The day meets its month only after the whole text is read, so "2023-02-30" with trailing
    // junk is TooLong, not Impossible; 2024-02-29 passes, 2023-02-29 does not.
    if (day > days_in_month(year, month)) {
        return fail(DateTimeError::Impossible);
    }
    const std::int64_t local =
        days_from_civil(year, month, day) * seconds_per_day + hours_minutes + second;
    // Example: "2024-01-01T02:00:00+02:00" is local 02:00 minus 7200 seconds, midnight UTC.
    const std::int64_t utc = local - offset;
    // The offset can carry the first or last year past what the year field holds; such an
    // instant would be written in a form that no reader takes back.
    if (utc < earliest_seconds || utc > latest_seconds) {
        return fail(DateTimeError::OutOfRange);
    }
    // Leap seconds are inserted at the end of a UTC day only: the minute 23:59 in UTC, whatever
    // the local time of the offset.
    if (leap_second && floor_divide(utc, seconds_per_day).remainder != seconds_per_day - 1) {
        // Example: "01:59:60+02:00" lands on 23:59:59 UTC of the day before and passes;
        // "23:59:60+02:00" lands on 21:59:59 UTC and fails.
        return fail(DateTimeError::Impossible);
    }
    return DateTime::from_unix(utc, nanoseconds);
}

void append_date_time(std::string& out, DateTime time) {
    char buffer[max_date_time_length];
    const char* end = write_date_time(buffer, time, Precision::Full);
    // Only the characters written, up to the returned end, are appended.
    out.append(buffer, static_cast<std::size_t>(end - buffer));
}

std::string format_date_time(DateTime time) {
    std::string out;
    append_date_time(out, time);
    return out;
}

std::string format_date_input(DateTime time) {
    char buffer[max_date_time_length];
    // "YYYY-MM-DDTHH:MM" in UTC, with seconds and fraction dropped rather than rounded, and no
    // zone letter.
    const char* end = write_date_time(buffer, time, Precision::Minutes);
    return std::string(buffer, static_cast<std::size_t>(end - buffer));
}

}  // namespace tembra::core
