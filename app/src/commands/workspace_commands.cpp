#include "tembra/app/commands.hpp"
#include "tembra/core/message_quote.hpp"
#include "tembra/core/period_file.hpp"
#include "tembra/core/period_listing.hpp"
#include "workspace_folder.hpp"

namespace tembra::app {

namespace {

// The rejection of a save that wrote nothing, naming the period and why.
std::string not_saved(const core::Period& period, std::string_view reason) {
    return "period " + core::quote_for_message(period.name) +
           " was not saved: " + std::string(reason);
}

std::string not_created(const std::string& name, std::string_view reason) {
    return "period " + core::quote_for_message(name) + " cannot be created: " + std::string(reason);
}

}  // namespace

// Storage refuses names holding "/", "\" or ":", so none of these reaches outside the folder.

std::vector<core::TaskEntry> read_hours(const shell::AppHandle& handle, core::Period period) {
    const auto folder = resolve_workspace_folder(handle, WorkspaceUse::Reading);
    if (!folder)
        return {};
    // A malformed row anywhere discards the whole file's entries.
    return core::read_entries(folder.value(), period.name).value_or({});
}

Result<void, std::string> write_hours(const shell::AppHandle& handle, core::Period period,
                                      std::vector<core::TaskEntry> entries) {
    const auto folder = resolve_workspace_folder(handle, WorkspaceUse::Writing);
    if (!folder)
        return fail(not_saved(period, folder.error().message));
    auto written = core::write_entries(folder.value(), period.name, std::move(entries));
    if (!written)
        return fail(not_saved(period, written.error().message()));
    return success;
}

std::vector<core::Period> list_periods(const shell::AppHandle& handle) {
    const auto folder = resolve_workspace_folder(handle, WorkspaceUse::Reading);
    if (!folder)
        return {};
    return core::find_periods(folder.value());
}

std::vector<core::Period> active_period(const shell::AppHandle& handle) {
    const auto folder = resolve_workspace_folder(handle, WorkspaceUse::Reading);
    if (!folder)
        return {};
    auto latest = core::latest_period(folder.value());
    if (!latest)
        return {};
    return {std::move(*latest)};
}

Result<void, std::string> create_period(const shell::AppHandle& handle, std::string name) {
    auto folder = resolve_workspace_folder(handle, WorkspaceUse::Writing);
    if (!folder) {
        // Without a workspace the page offers no creation and says so; a location that cannot be
        // known is worth telling, since the period would otherwise seem created.
        if (folder.error().kind == WorkspaceFailure::Kind::Unavailable)
            return success;
        return fail(not_created(name, folder.error().message));
    }
    auto created = core::create_period_file(folder.value(), name);
    // Only a name that no file can have is worth telling the page; other failures stay quiet.
    if (!created && created.error().kind() == core::PeriodFileError::Kind::NameTooLong)
        return fail(not_created(name, created.error().message()));
    return success;
}

std::string workspace_location(const shell::AppHandle& handle) {
    const auto folder = resolve_workspace_folder(handle, WorkspaceUse::Reading);
    if (!folder)
        return {};
    return folder.value().string();
}

}  // namespace tembra::app
