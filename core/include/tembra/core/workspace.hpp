#pragma once

// Makes sure a folder exists before storage uses it. A command does this once, at its start; the
// storage and listing functions it then calls take the folder as existing.

#include <filesystem>
#include <optional>

#include "tembra/core/result.hpp"
#include "tembra/core/storage_error.hpp"

namespace tembra::core {

// Creates the folder with every missing parent; gives back the path exactly as given.
// No path means the caller could not determine one: HomeDirDoesNotExist. A path holding NUL is
// invalid (WorkingDirectoryNotCreated).
Result<std::filesystem::path, StorageError> ensure_directory(
    std::optional<std::filesystem::path> folder);

}  // namespace tembra::core
