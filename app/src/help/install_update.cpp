#include "tembra/app/commands.hpp"

namespace tembra::app {

// FIXME: stands in for the update check and install until the update flow is wired in.
void install_update(std::shared_ptr<shell::AppHandle>, shell::Responder responder) {
    responder.reject("updates are not available in this build");
}

}  // namespace tembra::app
