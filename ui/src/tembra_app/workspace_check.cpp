/*
 * Runs the single workspace_location query inside a resource, so the query starts when App calls
 * this, and reports the answer through the title-base and validity signals that App passes in.
 */
#include "tembra_app/workspace_check.hpp"

#include "tembra/page_client/command.hpp"
#include "tembra/webui/resource.hpp"

namespace tembra::ui {

using page_state::WorkspaceValid;

void start_workspace_check(webui::Signal<std::string> title_base,
                           webui::Signal<page_state::WorkspaceValid> valid) {
    // Nothing reads the resource's value; it only runs the load once.
    webui::create_resource([=](webui::Resolve<webui::Unit> resolve) {
        page_client::invoke("workspace_location", [=](const Json& reply) {
            std::optional<std::string> folder = page_client::text_from_reply(reply);
            // An empty folder text counts as Invalid, the same as a reply that is not text.
            if (folder && !folder->empty()) {
                title_base.set("Tembra - " + *folder);
                valid.set(page_state::WorkspaceValid::Valid);
            } else {
                valid.set(page_state::WorkspaceValid::Invalid);
            }
            // Resolve runs on both branches, so the resource completes whatever the answer.
            resolve(webui::Unit{});
        });
    });
}

}  // namespace tembra::ui
