#include "period_name.hpp"

#include "name_ranges.hpp"

#include <algorithm>
#include <optional>

namespace tembra::ui {
namespace {

// Decodes the code point at the front of text and drops its bytes; nothing for malformed UTF-8
// (overlong forms, surrogates and values past U+10FFFF included).
std::optional<char32_t> pop_code_point(std::string_view& text) {
    auto const lead = static_cast<unsigned char>(text.front());
    std::size_t length = 0;
    char32_t point = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        text.remove_prefix(1);
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, point = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, point = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, point = lead & 0x07, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() < length)
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        auto const next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        point = (point << 6) | (next & 0x3F);
    }
    if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return std::nullopt;
    text.remove_prefix(length);
    return point;
}

bool is_letter_or_digit(char32_t point) {
    auto const ranges = name_ranges();
    auto const after =
        std::upper_bound(ranges.begin(), ranges.end(), point,
                         [](char32_t p, CodePointRange const& r) { return p < r.first; });
    return after != ranges.begin() && point <= std::prev(after)->last;
}

}  // namespace

bool validate_name(std::string_view name) {
    // The longest file name of the usual file systems, in bytes; the back end refuses longer.
    constexpr std::size_t max_file_name = 255;
    if (name.size() + std::string_view(".csv").size() > max_file_name)
        return false;
    while (!name.empty()) {
        auto const point = pop_code_point(name);
        if (!point)
            return false;
        if (*point != U'_' && *point != U'.' && *point != U'-' && !is_letter_or_digit(*point))
            return false;
    }
    return true;
}

}  // namespace tembra::ui
