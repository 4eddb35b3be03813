/*
 * Finds the preferences folder beside the running executable, using core::executable_path and
 * core::ensure_directory.
 */
#include "tembra/core/own_process.hpp"
#include "tembra/core/workspace.hpp"
#include "tembra/preferences/store.hpp"

namespace tembra::preferences {

std::optional<std::filesystem::path> preferences_dir() {
    auto executable = core::executable_path();
    // A path with no parent part has no folder beside it, so nothing is returned rather than a
    // folder in the working directory.
    if (!executable || !executable.value().has_parent_path()) {
        return std::nullopt;
    }
    return preferences_dir_in(executable.value().parent_path());
}

std::optional<std::filesystem::path> preferences_dir_in(
    const std::filesystem::path& executable_folder) {
    // When ensure_directory fails, its reason is dropped and only the absence of a folder is
    // reported.
    auto folder = core::ensure_directory(executable_folder / "preferences");
    if (!folder) {
        return std::nullopt;
    }
    return std::move(folder).value();
}

}  // namespace tembra::preferences
