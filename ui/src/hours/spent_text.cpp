/*
 * Parses the hours typed into a spent input, stripping at most one leading plus sign before
 * from_chars.
 */
#include "spent_text.hpp"

#include <charconv>

namespace tembra::ui {

std::uint16_t read_spent(std::string_view text) {
    if (text.starts_with('+'))
        text.remove_prefix(1);
    std::uint16_t value = 0;
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first non-digit, so leftovers such as ".5" in "2.5" also count as
    // failure.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return 0;
    return value;
}

}  // namespace tembra::ui
