#pragma once

#include <string_view>

#include "tembra/core/date_time.hpp"

namespace tembra::ui {

// The instant a date input's text names, read in UTC with zero seconds ("YYYY-MM-DDTHH:MM" with
// ":00Z" appended). The browser gives the empty text while any part of the field is cleared; the
// entry then keeps `previous`, so its date stays a valid instant.
core::DateTime read_date_input(std::string_view text, core::DateTime previous);

}  // namespace tembra::ui
