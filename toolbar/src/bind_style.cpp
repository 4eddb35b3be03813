/*
 * Creates a style element holding the kit's rules, gives it the id style-toolbar and puts it first
 * in the head, stopping with a fatal error if the head is missing or creation fails.
 */
#include <emscripten/val.h>

#include "style_sheet.hpp"
#include "tembra/toolbar/toolbar.hpp"
#include "tembra/webui/fatal.hpp"

namespace tembra::toolbar {

using emscripten::val;

void bind_style() {
    const val& document = webui::document();
    val head = document["head"];
    if (head.isNull() || head.isUndefined()) {
        webui::fatal_error("head no exist");
    }
    val style = document.call<val>("createElement", std::string("style"));
    if (style.isNull() || style.isUndefined()) {
        webui::fatal_error("create style element error");
    }
    style.call<void>("setAttribute", std::string("id"), std::string("style-toolbar"));
    style.set("textContent", std::string(style_sheet));
    // On an empty head firstChild is null, and insertBefore then appends.
    head.call<void>("insertBefore", style, head["firstChild"]);
}

}  // namespace tembra::toolbar
