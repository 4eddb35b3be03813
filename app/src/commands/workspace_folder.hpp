#pragma once

#include <filesystem>

#include "tembra/core/result.hpp"
#include "tembra/core/storage_error.hpp"
#include "tembra/shell/app_handle.hpp"

namespace tembra::app {

// The workspace folder for one command, created with its missing parents: the configured
// `workspace_location` when it is set and not empty, else ".kelvora/tembra" in the profile folder.
// Fails when neither exists or the folder cannot be created; a configured folder that cannot be
// created is not replaced by the default.
Result<std::filesystem::path, core::StorageError> resolve_workspace_folder(
    const shell::AppHandle& handle);

}  // namespace tembra::app
