#pragma once

#include <string>
#include <string_view>

#include "tembra/core/result.hpp"

namespace tembra::updater {

// Parses an absolute URL and returns it in normalised form, or the URL parser's message.
Result<std::string, std::string> parse_absolute_url(std::string_view text);

// The URL's scheme in lower case, or empty when the text does not parse.
std::string url_scheme(std::string_view text);

}  // namespace tembra::updater
