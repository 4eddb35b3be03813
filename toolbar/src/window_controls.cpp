/*
 * Builds the three window buttons as divs with fixed ids, each holding an SVG icon and running a
 * plain function on click that forwards to the current window's minimize, maximize toggle or
 * close. The invert flag picks the hover scheme and the icon colouring.
 */
#include <emscripten/val.h>

#include "tembra/page_client/window.hpp"
#include "tembra/toolbar/toolbar.hpp"

namespace tembra::toolbar {

using emscripten::val;
using webui::Element;
using webui::View;

namespace {

constexpr const char* svg_namespace = "http://www.w3.org/2000/svg";

Element icon_svg(std::string_view classes, std::string_view path) {
    // The icon is 1em square so it scales with the font, and fill currentColor takes the text
    // colour, which the invert filter then flips.
    return Element::svg("svg")
        .attr("xmlns", svg_namespace)
        .attr("class", classes)
        .attr("width", "1em")
        .attr("height", "1em")
        .attr("viewBox", "0 0 24 24")
        .child(View(Element::svg("path").attr("fill", "currentColor").attr("d", path)));
}

Element button(const char* id, std::string_view classes, Element icon, void (*run)()) {
    return Element::html("div")
        .attr("id", id)
        .class_name(classes)
        .on("click", [run](const val&) { run(); })
        .child(View(icon));
}

}  // namespace

View WindowControls(bool invert) {
    const char* scheme = invert ? "titlebar-button-light-invert" : "titlebar-button-light";
    // For example, the light scheme yields "titlebar-button titlebar-button-light".
    std::string button_classes = std::string("titlebar-button ") + scheme;
    std::string icon_classes = invert ? "titlebar-icon titlebar-icon-invert" : "titlebar-icon";

    // Each click looks the window up anew and does not wait for the shell's answer.
    View controls;
    controls.add(button("titlebar-minimize", button_classes,
                        icon_svg(icon_classes, "M20 14H4v-4h16"),
                        [] { page_client::get_current_window().minimize(); }));
    controls.add(button("titlebar-maximize", button_classes,
                        icon_svg(icon_classes, "M4 4h16v16H4zm2 4v10h12V8z"),
                        [] { page_client::get_current_window().toggle_maximize(); }));
    // The close button adds its own red hover class and a separate icon class, so its inversion
    // comes from the inline filter rather than titlebar-icon-invert.
    controls.add(button(
        "titlebar-close", std::string("titlebar-button titlebar-button-close ") + scheme,
        icon_svg("titlebar-icon-close",
                 "M19 6.41L17.59 5L12 10.59L6.41 5L5 6.41L10.59 12L5 17.59L6.41 19L12 13.41L17.59 "
                 "19L19 17.59L13.41 12z")
            .style("filter", invert ? "invert(1)" : "invert(0)"),
        [] { page_client::get_current_window().close(); }));
    return controls;
}

}  // namespace tembra::toolbar
