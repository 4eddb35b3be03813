#pragma once

#include <cstdint>
#include <string_view>

namespace tembra::ui {

// The hours typed into a spent input: decimal digits with an optional leading "+", 0 when the
// text does not read as an unsigned 16-bit number (empty, signed, fractional, too large).
std::uint16_t read_spent(std::string_view text);

}  // namespace tembra::ui
