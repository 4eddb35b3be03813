/*
 * Turns element events into signals: hover from mouseenter and mouseleave, and the bounding box
 * from getBoundingClientRect, refreshed when the element resizes and on window resize or scroll.
 * Listeners and the observer are set when the NodeRef delivers its element and are removed in the
 * current owner's cleanup. css_px writes a number as a CSS pixel length.
 */
#include "tembra/webui/observers.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "js_interop.hpp"
#include "tembra/webui/task.hpp"

namespace tembra::webui {

namespace js = detail::js;

ReadSignal<bool> observe_hover(const NodeRef& reference) {
    Signal<bool> hovered{false};
    reference.on_element([hovered](const val& element) {
        js::listen(element, "mouseenter", [hovered](const val&) { hovered.set(true); });
        js::listen(element, "mouseleave", [hovered](const val&) { hovered.set(false); });
    });
    return hovered.read_only();
}

BoundingBox observe_bounding_box(const NodeRef& reference) {
    Signal<double> x{0};
    Signal<double> y{0};
    Signal<double> width{0};
    Signal<double> height{0};
    // Does nothing while the reference has no element; the batch sets all four signals before any
    // effect runs.
    auto update = [=] {
        std::optional<val> element = reference.get();
        if (!element) {
            return;
        }
        val rect = element->call<val>("getBoundingClientRect");
        batch([&] {
            x.set(rect["x"].as<double>());
            y.set(rect["y"].as<double>());
            width.set(rect["width"].as<double>());
            height.set(rect["height"].as<double>());
        });
    };
    // The mutable lambda's own flag: while it is that copy that is called, the window listeners
    // are added once, while a ResizeObserver is made for each element.
    bool window_listening = false;
    reference.on_element([=](const val& element) mutable {
        update();
        // The element is usually not in the document yet when it is received.
        spawn_local(update);
        val observer =
            val::global("ResizeObserver").new_(js::make_function([=](const val&) { update(); }));
        observer.call<void>("observe", element);
        // Disconnects when the owner current at delivery is cleaned.
        on_cleanup([observer] { observer.call<void>("disconnect"); });
        if (!window_listening) {
            window_listening = true;
            val window = val::global("window");
            js::listen(window, "resize", [=](const val&) { update(); });
            // Capturing, so that scrolls of inner containers move the box too.
            js::listen(
                window, "scroll", [=](const val&) { update(); }, true);
        }
    });
    return BoundingBox{x, y, width, height};
}

std::string css_px(double value) {
    // libc++ 14 has no floating-point to_chars: take the fewest digits that read back exactly.
    char buffer[64];
    // Takes the first precision that reads back exactly and has no exponent, accepting precision
    // 17 as is: 100 gives "1e+02" at precision 1, then "100" at 3; 1e21 ends at 17 as "1e+21".
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        bool exponent = std::strchr(buffer, 'e') != nullptr;
        if (std::strtod(buffer, nullptr) == value && (!exponent || precision == 17)) {
            break;
        }
    }
    return std::string(buffer) + "px";
}

}  // namespace tembra::webui
