#include "workspace_folder.hpp"

#include <string>

#include "tembra/core/workspace.hpp"
#include "tembra/preferences/workspace_location.hpp"

namespace tembra::app {
namespace {

std::optional<std::filesystem::path> default_workspace(const shell::AppHandle& handle) {
    auto profile = handle.profile_folder();
    if (!profile)
        return std::nullopt;
    return *profile / ".kelvora" / "tembra";
}

}  // namespace

Result<std::filesystem::path, core::StorageError> resolve_workspace_folder(
    const shell::AppHandle& handle) {
    // Read afresh on every command, so a changed preference counts from the next command on. The
    // stored text is taken as it is: a relative path is relative to the current folder.
    std::optional<std::filesystem::path> candidate;
    if (auto configured = preferences::configured_workspace_location())
        candidate = std::filesystem::path(std::move(*configured));
    else
        candidate = default_workspace(handle);

    return core::ensure_directory(std::move(candidate));
}

}  // namespace tembra::app
