/*
 * Exposes the workspace commands that read, write, list and create period files in the folder
 * resolved from the application handle. Each one resolves the folder first; with no folder, reads
 * return an empty value and writes do nothing. Otherwise they pass the work to the core
 * period-file functions. Results of writes and creation are discarded, so the page hears of no
 * failure.
 */
#include "tembra/app/commands.hpp"
#include "tembra/core/period_file.hpp"
#include "tembra/core/period_listing.hpp"
#include "workspace_folder.hpp"

namespace tembra::app {

// Storage refuses names holding "/", "\" or ":", so none of these reaches outside the folder.

std::vector<core::TaskEntry> read_hours(std::shared_ptr<shell::AppHandle> handle,
                                        core::Period period) {
    // Dereferences the handle, so a request must never carry a null handle.
    const auto folder = resolve_workspace_folder(*handle);
    if (!folder)
        return {};
    // A malformed row anywhere discards the whole file's entries.
    return core::read_entries(folder, period.name).value_or({});
}

void write_hours(std::shared_ptr<shell::AppHandle> handle, core::Period period,
                 std::vector<core::TaskEntry> entries) {
    const auto folder = resolve_workspace_folder(*handle);
    if (!folder)
        return;
    (void)core::write_entries(folder, period.name, std::move(entries));
}

std::vector<core::Period> list_periods(std::shared_ptr<shell::AppHandle> handle) {
    const auto folder = resolve_workspace_folder(*handle);
    if (!folder)
        return {};
    return core::find_periods(folder);
}

// Gives a list of zero or one period, so "no active period" reaches the page as [] rather than
// null. A found period becomes a one-element vector.
std::vector<core::Period> active_period(std::shared_ptr<shell::AppHandle> handle) {
    const auto folder = resolve_workspace_folder(*handle);
    if (!folder)
        return {};
    auto latest = core::latest_period(folder);
    if (!latest)
        return {};
    return {std::move(*latest)};
}

void create_period(std::shared_ptr<shell::AppHandle> handle, std::string name) {
    const auto folder = resolve_workspace_folder(*handle);
    if (!folder)
        return;
    (void)core::create_period_file(folder, name);
}

std::string workspace_location(std::shared_ptr<shell::AppHandle> handle) {
    const auto folder = resolve_workspace_folder(*handle);
    if (!folder)
        return {};
    // With no folder the page gets an empty string, the same as an empty path.
    return folder->string();
}

}  // namespace tembra::app
