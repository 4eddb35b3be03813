/*
 * Asks through a two-button dialog whether to restart. The dialog's callback owns the handle and a
 * copy of the responder, so both outlive this call.
 */
#include "tembra/app/commands.hpp"

namespace tembra::app {
namespace {

shell::MessageDialog restart_question() {
    shell::MessageDialog dialog;
    dialog.kind = shell::DialogKind::Info;
    dialog.title = "Restart required";
    dialog.message =
        "Some preference changes require restart to take effect. Do you want to restart now?";
    dialog.first_button = "Restart";
    dialog.second_button = "Not now";
    return dialog;
}

}  // namespace

void restart(std::shared_ptr<shell::AppHandle> handle, shell::Responder responder) {
    // The raw pointer is taken first because the handle is then moved into the callback, which
    // leaves the shared pointer empty.
    auto* asking = handle.get();
    asking->show_dialog(restart_question(),
                        [handle = std::move(handle), responder](bool accepted) mutable {
                            if (!accepted)
                                return responder.resolve(nullptr);
                            // The process ends inside restart(), so the page's call is never
                            // answered.
                            handle->restart();
                        });
}

}  // namespace tembra::app
