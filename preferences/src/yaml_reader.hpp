#pragma once

#include <string>
#include <string_view>

#include "tembra/core/result.hpp"
#include "tembra/preferences/store.hpp"

namespace tembra::preferences {

struct ParseFailure {
    enum class Kind {
        // The text holds no YAML document at all (empty, or only blanks and comments).
        NoDocument,
        Invalid,
    };
    Kind kind;
    std::string message;
};

// Reads the preferences file's text: exactly one document whose top mapping holds `global`, a
// mapping of scalars. Scalars are taken as their text exactly as written, without type resolution.
Result<StoredPreferences, ParseFailure> parse_stored_preferences(std::string_view text);

}  // namespace tembra::preferences
