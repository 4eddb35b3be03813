/*
 * Builds a scrolling div, and on first use puts a style element with the overflow rule at the
 * front of the document head.
 */
#include "tembra/webui/scroll_container.hpp"

#include "js_interop.hpp"

namespace tembra::webui {

namespace {
constexpr std::string_view style_sheet = ".scroll-container { overflow: auto; }";

void bind_style_once() {
    // The flag is set before the head is checked, so a page without a head never gets the rule,
    // even on later calls.
    static bool bound = false;
    if (bound) {
        return;
    }
    bound = true;
    val head = document()["head"];
    if (head.isNull() || head.isUndefined()) {
        return;
    }
    detail::js::Node style = detail::js::create_element("style");
    detail::js::set_attribute(style, "id", "style-scroll-container");
    detail::js::set_property(style, "textContent", style_sheet);
    head.call<void>("insertBefore", detail::js::node_value(style), head["firstChild"]);
}
}  // namespace

Element scroll_container(std::string_view inline_style) {
    bind_style_once();
    return Element::html("div").class_name("scroll-container").attr("style", inline_style);
}

}  // namespace tembra::webui
