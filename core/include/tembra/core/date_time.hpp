#pragma once

// UTC instants with nanosecond resolution and their RFC 3339 text.
//
// The civil-date arithmetic is our own so that the native build and the page (whose libc++ lacks
// the <chrono> calendar) give identical results, and so that years 0 to 9999 (and beyond) fit,
// which a 64-bit nanosecond count does not.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "tembra/core/result.hpp"

namespace tembra::core {

class DateTime {
public:
    // The Unix epoch, 1970-01-01T00:00:00Z.
    constexpr DateTime() = default;

    // nanoseconds must be below 2e9: from 1e9 on, the instant is a leap second, the 60th second
    // of the minute whose 59th second is `seconds`.
    static constexpr DateTime from_unix(std::int64_t seconds, std::uint32_t nanoseconds) {
        return DateTime{seconds, nanoseconds};
    }
    // The instant `count` ticks after the epoch (before it when negative), a tick being
    // 1/ticks_per_second of a second; ticks_per_second divides 1e9.
    static DateTime from_unix_ticks(std::int64_t count, std::int64_t ticks_per_second);
    static DateTime now();

    constexpr std::int64_t unix_seconds() const { return m_seconds; }
    constexpr std::uint32_t nanoseconds() const { return m_nanoseconds; }

    auto operator<=>(const DateTime&) const = default;

private:
    constexpr DateTime(std::int64_t seconds, std::uint32_t nanoseconds)
        : m_seconds(seconds), m_nanoseconds(nanoseconds) {}

    std::int64_t m_seconds = 0;
    std::uint32_t m_nanoseconds = 0;
};

enum class DateTimeError {
    OutOfRange,
    Impossible,
    Invalid,
    TooShort,
    TooLong,
};

// "input is out of range", "premature end of input" and so on.
std::string_view message(DateTimeError error);

// Reads an RFC 3339 date-time with any offset below 24 hours and converts it to UTC. Also admits
// "t" or one space between date and time, "z", and "UTC" in any letter case as the offset;
// white space after the date-time is ignored. A leap second (second 60) is kept; it exists only
// where the UTC time is 23:59, elsewhere it is "no possible date and time". An instant whose
// UTC year is beyond six digits is out of range, so everything read can be written and read back.
Result<DateTime, DateTimeError> parse_date_time(std::string_view text);

// RFC 3339 in UTC ending in "Z"; a fraction of 3, 6 or 9 digits only when it is not zero.
std::string format_date_time(DateTime time);
// The same, appended to out (the period writer's hot path).
void append_date_time(std::string& out, DateTime time);

// "YYYY-MM-DDTHH:MM", the text of the page's date inputs.
std::string format_date_input(DateTime time);

}  // namespace tembra::core
