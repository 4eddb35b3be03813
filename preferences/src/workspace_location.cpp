#include "tembra/preferences/workspace_location.hpp"

#include "tembra/preferences/store.hpp"

namespace tembra::preferences {

std::optional<std::string> configured_workspace_location() {
    auto folder = preferences_dir();
    if (!folder) {
        return std::nullopt;
    }
    return configured_workspace_location(*folder);
}

std::optional<std::string> configured_workspace_location(
    const std::filesystem::path& preferences_folder) {
    auto stored = read_preference(preferences_folder, WORKSPACE_LOCATION);
    if (!stored || stored.value().empty()) {
        return std::nullopt;
    }
    return std::move(stored).value();
}

}  // namespace tembra::preferences
