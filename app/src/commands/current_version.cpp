/*
 * Answers the page with the version held in the application's description.
 */
#include "tembra/app/commands.hpp"

namespace tembra::app {

std::string current_version(const shell::AppHandle& handle) {
    return handle.description().version;
}

}  // namespace tembra::app
