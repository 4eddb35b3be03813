#pragma once

#include <string>
#include <string_view>

#include "tembra/core/result.hpp"

namespace tembra::updater {

// The platform the release manifest and the endpoint placeholders name.
inline constexpr std::string_view UPDATE_TARGET = "windows";
inline constexpr std::string_view UPDATE_ARCH = "x86_64";

// Fills the endpoint's {{current_version}}, {{target}} and {{arch}} placeholders (also in their
// percent-encoded form) and parses the result as a URL, failing with the URL parser's message.
Result<std::string, std::string> endpoint_url(std::string endpoint,
                                              std::string_view current_version);

}  // namespace tembra::updater
