#include "plain_scalar.hpp"

#include <algorithm>
#include <iterator>

namespace tembra::preferences {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// Words that resolve to null or a boolean, or to infinity, not-a-number, a merge or a value key.
bool is_reserved_word(std::string_view text) {
    static constexpr std::string_view words[] = {
        "~",     "null",  "Null",  "NULL",  "true",  "True", "TRUE", "false", "False", "FALSE",
        "y",     "Y",     "yes",   "Yes",   "YES",   "n",    "N",    "no",    "No",    "NO",
        "on",    "On",    "ON",    "off",   "Off",   "OFF",  ".inf", ".Inf",  ".INF",  "+.inf",
        "+.Inf", "+.INF", "-.inf", "-.Inf", "-.INF", ".nan", ".NaN", ".NAN",  "<<",    "="};
    return std::ranges::find(words, text) != std::end(words);
}

// Integers, floats (also hexadecimal, octal, binary, with underscores, sexagesimal) and
// timestamps all start with a digit, or a point and a digit, after an optional sign. Texts of that
// shape made only of characters such numbers use are taken as numbers; so is anything that starts
// like a date, since a timestamp may hold blanks.
bool looks_numeric(std::string_view text) {
    std::string_view rest = text;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        rest.remove_prefix(1);
    }
    bool number_start =
        (!rest.empty() && is_digit(rest[0])) ||
        (rest.size() > 1 && rest[0] == '.' && (is_digit(rest[1]) || rest[1] == '_'));
    if (!number_start) {
        return false;
    }
    bool number_characters = std::all_of(rest.begin(), rest.end(), [](char c) {
        return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
               c == '.' || c == ':' || c == '+' || c == '-';
    });
    bool date_start =
        text.size() >= 5 && std::all_of(text.begin(), text.begin() + 4, is_digit) && text[4] == '-';
    return number_characters || date_start;
}

bool starts_with_indicator(char c) {
    static constexpr std::string_view indicators = "-?:,[]{}#&*!|>'\"%@`";
    return indicators.find(c) != std::string_view::npos;
}

// A colon followed by a blank or the end starts a mapping value; a blank followed by a hash starts
// a comment.
bool has_structural_sequence(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ':' && (i + 1 == text.size() || is_blank(text[i + 1]))) {
            return true;
        }
        if (text[i] == '#' && i > 0 && is_blank(text[i - 1])) {
            return true;
        }
    }
    return false;
}

// Control characters, and the characters that YAML 1.1 takes as line breaks or a byte-order mark
// (NEL U+0085, LS U+2028, PS U+2029, BOM U+FEFF), or that are C1 controls (U+0080 to U+009F).
bool has_special_character(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7f) {
            return true;
        }
        auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        auto after = i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : 0;
        if (byte == 0xc2 && next >= 0x80 && next <= 0x9f) {
            return true;
        }
        if (byte == 0xe2 && next == 0x80 && (after == 0xa8 || after == 0xa9)) {
            return true;
        }
        if (byte == 0xef && next == 0xbb && after == 0xbf) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool safe_as_plain_scalar(std::string_view text) {
    if (text.empty() || is_blank(text.front()) || is_blank(text.back())) {
        return false;
    }
    return !starts_with_indicator(text.front()) && !has_structural_sequence(text) &&
           !has_special_character(text) && !is_reserved_word(text) && !looks_numeric(text) &&
           !text.starts_with("---") && !text.starts_with("...");
}

}  // namespace tembra::preferences
