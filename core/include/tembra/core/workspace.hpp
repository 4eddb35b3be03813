#pragma once

// Makes sure a folder exists before storage uses it.

#include <filesystem>
#include <optional>

#include "tembra/core/result.hpp"
#include "tembra/core/storage_error.hpp"

namespace tembra::core {

// Creates the folder with every missing parent; gives back the path exactly as given.
// No path means the caller could not determine one: HomeDirDoesNotExist.
Result<std::filesystem::path, StorageError> ensure_working_dir(
    const std::optional<std::filesystem::path>& folder);

// The same, for a caller that hands its path over.
Result<std::filesystem::path, StorageError> ensure_directory(
    std::optional<std::filesystem::path> folder);

}  // namespace tembra::core
