#pragma once

// The workspace folder that the user configured, for the back end's workspace resolution.

#include <filesystem>
#include <optional>
#include <string>

#include "tembra/core/result.hpp"

namespace tembra::preferences {

// The stored `workspace_location` text when it is set and not empty; nothing when the preferences
// folder is unavailable, the file is missing or empty, or holds no such value. A file that exists
// but does not read fails with a message that says so and why: the location it holds, if any,
// cannot be known.
Result<std::optional<std::string>, std::string> configured_workspace_location();
Result<std::optional<std::string>, std::string> configured_workspace_location(
    const std::filesystem::path& preferences_folder);

}  // namespace tembra::preferences
