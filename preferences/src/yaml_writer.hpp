#pragma once

#include <map>
#include <string>

#include "tembra/core/result.hpp"

namespace tembra::preferences {

// The preferences file's text: "global:" and one "  identifier: value" line per entry in block
// style, or "global: {}" for no entries. Every text that would not read back as itself unquoted
// is double-quoted.
Result<std::string, std::string> emit_stored_preferences(
    const std::map<std::string, std::string>& global);

}  // namespace tembra::preferences
