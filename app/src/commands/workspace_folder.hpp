#pragma once

#include <filesystem>
#include <string>

#include "tembra/core/result.hpp"
#include "tembra/shell/app_handle.hpp"

namespace tembra::app {

// What a command does in the workspace folder: what it writes must land where the user set it.
enum class WorkspaceUse { Reading, Writing };

// Why a command has no workspace folder.
struct WorkspaceFailure {
    enum class Kind {
        Unavailable,      // no location, or its folder cannot be created
        LocationUnknown,  // for writing: the preferences file exists but does not read
    };
    Kind kind;
    std::string message;
};

// The workspace folder for one command, created with its missing parents: the configured
// `workspace_location` when it is set and not empty, else ".kelvora/tembra" in the profile folder.
// Fails when neither exists or the folder cannot be created; a configured folder that cannot be
// created is not replaced by the default. A preferences file that exists but does not read means
// the default folder for reading and a failure for writing.
Result<std::filesystem::path, WorkspaceFailure> resolve_workspace_folder(
    const shell::AppHandle& handle, WorkspaceUse use);

}  // namespace tembra::app
