#include "tembra/app/commands.hpp"
#include "tembra/preferences/store.hpp"

namespace tembra::app {

std::string read_raw_value(std::string identifier) {
    const auto folder = preferences::preferences_dir();
    if (!folder)
        return {};
    // No file, a malformed one or no value stored: the page shows the default.
    return preferences::read_stored_value(folder, identifier).value_or(std::string());
}

void write_raw_value(std::string identifier, std::string value, std::string default_value) {
    const auto folder = preferences::preferences_dir();
    if (!folder)
        return;
    (void)preferences::write_stored_value(folder, identifier, value, default_value);
}

}  // namespace tembra::app
