#pragma once

// The one UTF-8 check of the project: period files, period names, the preferences file and the
// texts of update signatures must all be well-formed.

#include <string_view>

namespace tembra::core {

// Strict UTF-8: no stray continuation bytes, overlong forms, surrogates or code points above
// U+10FFFF, and no sequence cut short at the end.
bool is_valid_utf8(std::string_view text);

}  // namespace tembra::core
