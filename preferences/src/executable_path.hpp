#pragma once

#include <filesystem>
#include <optional>

namespace tembra::preferences {

// The full path of the running executable, when the platform tells it.
std::optional<std::filesystem::path> executable_path();

}  // namespace tembra::preferences
