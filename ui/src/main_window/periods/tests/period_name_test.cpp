#include "period_name.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace tembra::ui {
namespace {

struct NameCase {
    std::string name;
    bool valid;
};

// The case as its test is named: a character beyond plain letters, digits and marks as the hex of
// its bytes, a long run of one character counted.
void PrintTo(const NameCase& c, std::ostream* out) {
    *out << (c.valid ? "valid " : "invalid ");
    if (c.name.empty())
        *out << "(empty)";
    // One character: a byte and the continuation bytes after it.
    auto unit_at = [&](std::size_t at) {
        std::size_t end = at + 1;
        while (end < c.name.size() && (static_cast<unsigned char>(c.name[end]) & 0xC0) == 0x80)
            ++end;
        return c.name.substr(at, end - at);
    };
    for (std::size_t i = 0; i < c.name.size();) {
        const std::string unit = unit_at(i);
        std::size_t run = 1;
        while (c.name.compare(i + run * unit.size(), unit.size(), unit) == 0)
            ++run;
        const auto lead = static_cast<unsigned char>(unit[0]);
        if (unit.size() == 1 && (std::isalnum(lead) || lead == '.' || lead == '_' || lead == '-')) {
            *out << unit;
        } else {
            static constexpr char digits[] = "0123456789ABCDEF";
            *out << '<';
            for (unsigned char byte : unit)
                *out << digits[byte >> 4] << digits[byte & 15];
            *out << '>';
        }
        if (run > 3) {
            *out << 'x' << run;
            i += run * unit.size();
        } else {
            i += unit.size();
        }
    }
}

std::string repeat(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

class ValidateName : public testing::TestWithParam<NameCase> {};

TEST_P(ValidateName, AcceptsLettersDigitsAndThreeMarks) {
    EXPECT_EQ(validate_name(GetParam().name), GetParam().valid) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Names, ValidateName,
    testing::Values(
        // The empty name has no character that fails.
        NameCase{"", true}, NameCase{"2024-07_a.b", true}, NameCase{"Q3", true},
        NameCase{"Überstunden", true},
        NameCase{"\xD0\xBC\xD0\xB0\xD1\x80\xD1\x82", true},  // Cyrillic
        NameCase{"\xCE\xB1\xCE\xB2\xCE\xB3", true},          // Greek
        NameCase{"\xE6\x97\xA5\xE6\x9C\xAC", true},          // CJK ideographs
        NameCase{"\xD9\xA1\xD9\xA2\xD9\xA3", true},          // Arabic-Indic digits (Nd)
        NameCase{"\xE0\xA5\xA7\xE0\xA5\xA8", true},          // Devanagari digits (Nd)
        NameCase{"\xE2\x85\xA0\xE2\x85\xA1", true},          // Roman numerals (Nl)
        NameCase{"x\xC2\xB2", true},                         // superscript two (No)
        NameCase{"\xF0\x9D\x90\x80", true},                  // U+1D400, outside the BMP
        NameCase{"a b", false}, NameCase{"a/b", false}, NameCase{"a\\b", false},
        NameCase{"a:b", false}, NameCase{"a,b", false}, NameCase{"a+b", false},
        NameCase{"\xF0\x9F\x98\x80", false},  // emoji
        NameCase{"\xC2\xA0", false},          // no-break space
        NameCase{"a\xE2\x80\x8B", false},     // zero-width space
        NameCase{std::string("a\0b", 3), false},
        // Malformed UTF-8: a lone continuation byte, an overlong "/", a cut sequence, a surrogate.
        NameCase{"\x80", false}, NameCase{"\xC0\xAF", false}, NameCase{"\xE6\x97", false},
        NameCase{"\xED\xA0\x80", false},
        // With ".csv" the file name may take 255 bytes, counted in UTF-8.
        NameCase{std::string(251, 'n'), true}, NameCase{std::string(252, 'n'), false},
        NameCase{repeat("\xC3\xA9", 125) + "n", true},  // 251 bytes of e-acute
        NameCase{repeat("\xC3\xA9", 126), false}));

}  // namespace
}  // namespace tembra::ui
