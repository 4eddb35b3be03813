#include "tembra/app/commands.hpp"

namespace tembra::app {

std::string current_version(std::shared_ptr<shell::AppHandle> handle) {
    return handle->description().version;
}

}  // namespace tembra::app
