#pragma once

// The workspace folder that the user configured, for the back end's workspace resolution.

#include <filesystem>
#include <optional>
#include <string>

namespace tembra::preferences {

// The stored `workspace_location` text when the preferences folder is available and the file
// holds a non-empty value for it; every failure means "not configured".
std::optional<std::string> configured_workspace_location();
std::optional<std::string> configured_workspace_location(
    const std::filesystem::path& preferences_folder);

}  // namespace tembra::preferences
