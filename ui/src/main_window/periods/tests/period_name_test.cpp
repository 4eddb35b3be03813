#include "period_name.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tembra::ui {
namespace {

struct NameCase {
    std::string name;
    bool valid;
};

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
