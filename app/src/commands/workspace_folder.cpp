#include "workspace_folder.hpp"

#include <optional>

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

Result<std::filesystem::path, WorkspaceFailure> resolve_workspace_folder(
    const shell::AppHandle& handle, WorkspaceUse use) {
    // Read afresh on every command, so a changed preference counts from the next command on. The
    // stored text is taken as it is: a relative path is relative to the current folder.
    auto configured = preferences::configured_workspace_location();
    if (!configured && use == WorkspaceUse::Writing)
        return fail(WorkspaceFailure{WorkspaceFailure::Kind::LocationUnknown,
                                     std::move(configured).error()});
    std::optional<std::filesystem::path> candidate;
    if (configured && configured.value())
        candidate = std::filesystem::path(std::move(*configured.value()));
    else
        candidate = default_workspace(handle);

    auto folder = core::ensure_directory(std::move(candidate));
    if (!folder)
        return fail(
            WorkspaceFailure{WorkspaceFailure::Kind::Unavailable, folder.error().message()});
    return std::move(folder).value();
}

}  // namespace tembra::app
