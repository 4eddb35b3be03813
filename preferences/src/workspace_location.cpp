/*
 * Looks up the stored workspace location, either in the folder beside the executable or in a given
 * preferences folder, and treats absence and empty text alike as no location.
 */
#include "tembra/preferences/workspace_location.hpp"

#include "tembra/core/message_quote.hpp"
#include "tembra/preferences/store.hpp"

namespace tembra::preferences {

Result<std::optional<std::string>, std::string> configured_workspace_location() {
    auto folder = preferences_dir();
    // No usable preferences folder means no configured location, not a failure.
    if (!folder) {
        return std::optional<std::string>();
    }
    return configured_workspace_location(*folder);
}

Result<std::optional<std::string>, std::string> configured_workspace_location(
    const std::filesystem::path& preferences_folder) {
    auto stored = load_preferences_if_present(preferences_folder);
    if (!stored) {
        return fail("the preferences file " +
                    core::quote_for_message(preferences_file(preferences_folder).string()) +
                    " cannot be read: " + stored.error());
    }
    auto found = stored.value().global.find(std::string(WORKSPACE_LOCATION.identifier));
    // A stored empty text also counts as not configured.
    if (found == stored.value().global.end() || found->second.empty()) {
        return std::optional<std::string>();
    }
    return std::optional<std::string>(std::move(found->second));
}

}  // namespace tembra::preferences
