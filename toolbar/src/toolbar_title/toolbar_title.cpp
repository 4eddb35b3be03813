#include "tembra/toolbar/toolbar.hpp"
#include "tembra/ui/window.hpp"
#include "tembra/webui/resource.hpp"

namespace tembra::toolbar {

using webui::Element;

Element TitleBarTitle(webui::ReadSignal<std::string> title, bool center, std::string color) {
    // One request per distinct text, in the order of the changes; a request still waiting is not
    // cancelled by the next, and a refusal (windows not granted it) is ignored.
    webui::create_resource([title] { return title.get(); },
                           [](const std::string& text, webui::Resolve<webui::Unit> resolve) {
                               ui::get_current_window().set_title(
                                   text, [resolve] { resolve(webui::Unit{}); });
                           });

    return Element::html("div")
        .class_name("titlebar-title")
        .attr(drag_region_attribute, "")
        .style("left", center ? "30%" : "1em")
        .style("text-align", center ? "center" : "left")
        .style("font-size", "0.8em")
        .style("width", "40%")
        .style("color", color)
        .child(webui::text([title] { return title.get(); }));
}

}  // namespace tembra::toolbar
