#include "tembra/preferences/default_preference_editor.hpp"

#include <memory>
#include <optional>

#include "tembra/page_client/command.hpp"
#include "tembra/page_client/command_args.hpp"
#include "tembra/webui/resource.hpp"

namespace tembra::preferences {

using emscripten::val;
using webui::Element;
using webui::View;

View DefaultPreferenceEditor(DefaultPreferenceEditorProps props) {
    webui::Signal<std::string> cell = props.signal;
    // Once the user has typed, the text is theirs: a stored value arriving later does not replace
    // it (Apply would write the stored value over what they typed).
    auto const typed = std::make_shared<bool>(false);

    // No source: the stored value is loaded exactly once. The resource's own value shows nowhere.
    webui::create_resource([identifier = std::string(props.preference.identifier), cell, typed,
                            on_loaded = props.on_loaded](webui::Resolve<webui::Unit> resolve) {
        page_client::invoke(
            "read_raw_value", page_client::to_json(page_client::ReadPreferenceArgs{identifier}),
            [cell, typed, on_loaded, resolve](const Json& reply) {
                std::optional<std::string> stored = page_client::text_from_reply(reply);
                if (!stored) {
                    return;
                }
                if (!*typed) {
                    cell.set(std::move(*stored));
                }
                resolve(webui::Unit{});
                if (on_loaded) {
                    on_loaded();
                }
            });
    });

    Element label = Element::html("div")
                        .style("width", "40%")
                        .style("font-size", "0.85em")
                        .style("margin-top", "0.1em")
                        .text(props.preference.name);
    Element input = Element::html("input")
                        .attr("type", "text")
                        .style("width", "60%")
                        .prop("value", std::function<std::string()>([cell] { return cell.get(); }))
                        .on("input", [cell, typed](const val& event) {
                            *typed = true;
                            cell.set(webui::event_target_value(event));
                        });
    return View(Element::html("div")
                    .style("width", "100%")
                    .style("display", "flex")
                    .child(View(label))
                    .child(View(input)));
}

}  // namespace tembra::preferences
