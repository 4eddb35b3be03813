#pragma once

// The one UTF-8 check of the project: period files, period names, the preferences file and the
// texts of update signatures must all be well-formed.

#include <cstddef>
#include <string_view>

namespace tembra::core {

// Strict UTF-8: no stray continuation bytes, overlong forms, surrogates or code points above
// U+10FFFF, and no sequence cut short at the end.
bool is_valid_utf8(std::string_view text);

// The length of the well-formed sequence that starts at byte `at` (1 to 4), or 0 when the bytes
// there do not form one by the rules above.
std::size_t utf8_sequence_length(std::string_view text, std::size_t at);

}  // namespace tembra::core
