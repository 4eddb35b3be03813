/*
 * Completes a datetime-local input's minute text to RFC 3339 in UTC, then parses it into an
 * instant.
 */
#include "date_text.hpp"

#include <string>

namespace tembra::ui {

core::DateTime read_date_input(std::string_view text, core::DateTime previous) {
    std::string const rfc3339 = std::string(text) + ":00Z";
    return core::parse_date_time(rfc3339).value_or(previous);
}

}  // namespace tembra::ui
