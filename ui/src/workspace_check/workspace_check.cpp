/*
 * Asks the back end once for the workspace location. A non-empty folder sets the title base to
 * "Tembra - <folder>" and marks the workspace valid; a reply with no text or empty text marks it
 * invalid. The resource is resolved after either outcome.
 */
#include "workspace_check/workspace_check.hpp"

#include "tembra/ui/command.hpp"
#include "tembra/webui/resource.hpp"

namespace tembra::ui {

using resources::WorkspaceValid;

void start_workspace_check(webui::Signal<std::string> title_base,
                           webui::Signal<WorkspaceValid> valid) {
    // Nothing reads the resource's value; it only runs the load once.
    webui::create_resource([=](webui::Resolve<webui::Unit> resolve) {
        invoke("workspace_location", [=](const emscripten::val& reply) {
            std::optional<std::string> folder = text_from_reply(reply);
            if (folder && !folder->empty()) {
                title_base.set("Tembra - " + *folder);
                valid.set(WorkspaceValid::Valid);
            } else {
                valid.set(WorkspaceValid::Invalid);
            }
            resolve(webui::Unit{});
        });
    });
}

}  // namespace tembra::ui
