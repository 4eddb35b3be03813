/*
 * Assembles the title bar inside one drag-region div coloured by the invert scheme: a left group
 * with the optional icon, the entry list and the contributed view, then the title, then a right
 * group with the window buttons.
 */
#include "tembra/toolbar/toolbar.hpp"

namespace tembra::toolbar {

using webui::Element;
using webui::View;

Element Toolbar(ToolbarProps props) {
    bind_style();
    // With menus on the left the title is centred; without any it starts near the left edge.
    const bool center = !props.content.entries.empty();
    // White title text on the dark invert scheme, near-black on the light one.
    std::string title_color = props.invert ? "#ffffff" : "#0f0f0f";

    Element left = Element::html("div").class_name("titlebar-buttons");
    // Without an icon the left group starts directly with the menus.
    if (props.icon) {
        left.child(View(Element::html("img")
                            .attr("src", *props.icon)
                            .attr("width", "16px")
                            .attr("height", "16px")
                            .style("padding-left", "0.2em")
                            .style("padding-right", "0.6em")));
    }
    left.child(entry_list(props.content.entries));
    left.child(props.contributions());

    return Element::html("div")
        .attr(drag_region_attribute, "")
        .class_name(props.invert ? "titlebar titlebar-light-invert" : "titlebar titlebar-light")
        .child(View(left))
        .child(View(TitleBarTitle(props.content.title, center, std::move(title_color))))
        .child(View(Element::html("div")
                        .class_name("titlebar-buttons")
                        .child(WindowControls(props.invert))));
}

}  // namespace tembra::toolbar
