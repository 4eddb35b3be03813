#pragma once

// Observers of the elements that a NodeRef receives (Emscripten build only).
//
//   NodeRef option;
//   ReadSignal<bool> hovered = observe_hover(option);
//   BoundingBox box = observe_bounding_box(option);
//   Element::html("div").style("top", [=] { return css_px(box.y.get() + box.height.get()); });

#include <string>

#include "tembra/webui/dom.hpp"
#include "tembra/webui/reactive.hpp"

namespace tembra::webui {

// True between "mouseenter" and "mouseleave" of the referenced element; false until it exists.
ReadSignal<bool> observe_hover(const NodeRef& reference);

// The element's rectangle in viewport coordinates, all 0 until the element exists.
struct BoundingBox {
    ReadSignal<double> x;
    ReadSignal<double> y;
    ReadSignal<double> width;
    ReadSignal<double> height;
};

// Keeps the rectangle current: when the element is received, when its size changes
// (ResizeObserver) and on every resize and scroll of the window (scrolls of inner containers too).
BoundingBox observe_bounding_box(const NodeRef& reference);

// A length in pixels for a style: the shortest decimal form that reads back exactly, then "px".
std::string css_px(double value);

}  // namespace tembra::webui
