/*
 * Parses version text of the form major.minor.patch with optional -pre-release and +build parts,
 * rebuilds that text, and orders versions. parse cuts off the build part at the first '+', then
 * the pre-release part at the first '-' of what remains, and then requires exactly three
 * dot-separated numbers. Every piece must follow strict rules, or the whole parse fails with a
 * message. Ordering compares the three numbers first, then the pre-release identifiers one by one,
 * and last the build identifiers.
 */
#include "tembra/updater/semantic_version.hpp"

#include <algorithm>
#include <charconv>
#include <tuple>

#include "tembra/core/message_quote.hpp"

namespace tembra::updater {
namespace {

bool is_digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_identifier_char(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

Result<std::uint64_t, std::string> parse_number(std::string_view text, std::string_view what) {
    if (!is_digits(text))
        return fail("invalid " + std::string(what) + " version number " +
                    core::quote_for_message(text));
    // Only "0" itself may start with a zero: "01" fails, while "0" and "10" pass.
    if (text.size() > 1 && text.front() == '0')
        return fail("invalid leading zero in " + std::string(what) + " version number");
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports a value that does not fit, such as 18446744073709551616, as an error, and
    // that becomes the overflow message.
    if (error != std::errc() || end != text.data() + text.size())
        return fail("value of " + std::string(what) + " version number exceeds u64::MAX");
    return value;
}

std::vector<std::string_view> split_dots(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        // There is always at least one part: "" gives one empty part, and "1..2" gives 1, an empty
        // part and 2, which callers then refuse.
        parts.push_back(text.substr(start, dot - start));
        if (dot == std::string_view::npos)
            return parts;
        start = dot + 1;
    }
}

enum class Identifiers { PreRelease, Build };

Result<std::vector<std::string>, std::string> parse_identifiers(std::string_view text,
                                                                Identifiers kind) {
    const char* what = kind == Identifiers::PreRelease ? "pre-release" : "build metadata";
    std::vector<std::string> identifiers;
    for (std::string_view part : split_dots(text)) {
        if (part.empty())
            return fail(std::string("empty identifier segment in ") + what);
        if (!std::all_of(part.begin(), part.end(), is_identifier_char))
            return fail(std::string("unexpected character in ") + what + " identifier " +
                        core::quote_for_message(part));
        // Only pre-release identifiers reject leading zeros in numbers; build identifiers such as
        // 05 are kept.
        if (kind == Identifiers::PreRelease && is_digits(part) && part.size() > 1 &&
            part.front() == '0')
            return fail("invalid leading zero in pre-release identifier");
        identifiers.emplace_back(part);
    }
    return identifiers;
}

// Numeric identifiers rank below alphanumeric ones and compare by value (leading zeros, allowed
// in build metadata, are skipped first); alphanumeric ones compare by their ASCII text.
std::strong_ordering compare_identifier(std::string_view a, std::string_view b) {
    const bool a_numeric = is_digits(a);
    const bool b_numeric = is_digits(b);
    if (a_numeric && b_numeric) {
        const auto trim = [](std::string_view s) {
            const std::size_t first = s.find_first_not_of('0');
            return first == std::string_view::npos ? std::string_view() : s.substr(first);
        };
        const std::string_view ta = trim(a);
        const std::string_view tb = trim(b);
        // Once zeros are trimmed, a longer digit string is the larger number and equal lengths
        // compare by text, so values of any size compare without being converted. The final raw
        // comparison keeps "05" and "5" from being equal, with "05" ranking lower.
        if (ta.size() != tb.size())
            return ta.size() <=> tb.size();
        if (const auto order = ta.compare(tb) <=> 0; order != 0)
            return order;
        return a.compare(b) <=> 0;
    }
    if (a_numeric != b_numeric)
        return a_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
    return a.compare(b) <=> 0;
}

std::strong_ordering compare_identifiers(const std::vector<std::string>& a,
                                         const std::vector<std::string>& b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i)
        if (const auto order = compare_identifier(a[i], b[i]); order != 0)
            return order;
    // When one list is a prefix of the other, the longer one ranks higher: alpha < alpha.1.
    return a.size() <=> b.size();
}

std::string join_dots(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty())
            text += '.';
        text += part;
    }
    return text;
}

}  // namespace

Result<SemanticVersion, std::string> SemanticVersion::parse(std::string_view text) {
    if (text.empty())
        return fail("empty string, expected a semver version");
    SemanticVersion version;

    std::string_view rest = text;
    // The build part is cut off first, so a '-' inside it is not taken as a pre-release start. A
    // '-' inside the pre-release itself, as in 1.0.0-rc-1, stays part of the identifier rc-1.
    if (const std::size_t plus = rest.find('+'); plus != std::string_view::npos) {
        version.build = TEMBRA_TRY(parse_identifiers(rest.substr(plus + 1), Identifiers::Build));
        rest = rest.substr(0, plus);
    }
    if (const std::size_t dash = rest.find('-'); dash != std::string_view::npos) {
        version.pre_release =
            TEMBRA_TRY(parse_identifiers(rest.substr(dash + 1), Identifiers::PreRelease));
        rest = rest.substr(0, dash);
    }

    const std::vector<std::string_view> numbers = split_dots(rest);
    // For "1.2.3-alpha.1+build.05" this leaves "1.2.3", with pre-release alpha, 1 and build build,
    // 05.
    if (numbers.size() != 3)
        return fail("expected major.minor.patch, found " + core::quote_for_message(rest));
    const char* names[] = {"major", "minor", "patch"};
    std::uint64_t* fields[] = {&version.major, &version.minor, &version.patch};
    for (int i = 0; i < 3; ++i) {
        *fields[i] = TEMBRA_TRY(parse_number(numbers[i], names[i]));
    }
    return version;
}

std::string SemanticVersion::to_string() const {
    std::string text =
        std::to_string(major) + '.' + std::to_string(minor) + '.' + std::to_string(patch);
    if (!pre_release.empty())
        text += '-' + join_dots(pre_release);
    if (!build.empty())
        text += '+' + join_dots(build);
    return text;
}

std::strong_ordering operator<=>(const SemanticVersion& a, const SemanticVersion& b) {
    if (const auto order =
            std::tie(a.major, a.minor, a.patch) <=> std::tie(b.major, b.minor, b.patch);
        order != 0)
        return order;
    // A pre-release ranks below its release.
    if (a.pre_release.empty() != b.pre_release.empty())
        return a.pre_release.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
    if (const auto order = compare_identifiers(a.pre_release, b.pre_release); order != 0)
        return order;
    // Build identifiers also take part, so 1.0.0+a and 1.0.0+b are not equal.
    return compare_identifiers(a.build, b.build);
}

}  // namespace tembra::updater
