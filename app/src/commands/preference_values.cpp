/*
 * Reads and writes one preference value by identifier, finding the preferences folder again on
 * every call. A read answers empty text when the folder or value is missing, so the page falls
 * back to its default; a write fails with a message naming the identifier and the reason.
 */
#include "tembra/app/commands.hpp"
#include "tembra/core/message_quote.hpp"
#include "tembra/preferences/store.hpp"

namespace tembra::app {

std::string read_raw_value(std::string identifier) {
    const auto folder = preferences::preferences_dir();
    if (!folder)
        return {};
    // No file, a malformed one or no value stored: the page shows the default.
    return preferences::read_stored_value(*folder, identifier).value_or(std::string());
}

Result<void, std::string> write_raw_value(std::string identifier, std::string value,
                                          std::string default_value) {
    // Every failure takes this one form: the identifier as quote_for_message renders it, then the
    // reason.
    const auto not_saved = [&](std::string_view reason) {
        return "preference " + core::quote_for_message(identifier) +
               " was not saved: " + std::string(reason);
    };
    const auto folder = preferences::preferences_dir();
    if (!folder)
        return fail(not_saved("the folder \"preferences\" beside the executable is unavailable"));
    auto written = preferences::write_stored_value(*folder, identifier, value, default_value);
    if (!written)
        return fail(not_saved(written.error()));
    return success;
}

}  // namespace tembra::app
