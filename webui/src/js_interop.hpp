#pragma once

// The DOM operations the layer performs, each one call into JavaScript with the strings passed as
// bytes (cheaper than embind's method calls, which matters for large lists).

#include <emscripten/val.h>

#include <functional>
#include <string_view>

namespace tembra::webui::detail::js {

using emscripten::val;

val create_element(std::string_view tag);
val create_svg_element(std::string_view tag);
val create_text(std::string_view text);
val create_fragment();
void set_attribute(const val& element, std::string_view name, std::string_view value);
void remove_attribute(const val& element, std::string_view name);
void set_property(const val& element, std::string_view name, std::string_view value);
void set_property(const val& element, std::string_view name, bool value);
void set_text(const val& node, std::string_view text);
void toggle_class(const val& element, std::string_view name, bool present);
void set_style(const val& element, std::string_view property, std::string_view value);
// parent.insertBefore(node, before); `before` may be null.
void insert_before(const val& parent, const val& node, const val& before);
void append_child(const val& parent, const val& node);
void remove_node(const val& node);
val parent_node(const val& node);

// A JavaScript function that calls handler with its first argument. The handler runs guarded,
// batched, under the owner current when this was called; it stays callable until the current
// owner is disposed (or, with no owner, for the life of the page).
val make_function(std::function<void(const val&)> handler);

// Adds a listener to an element built by this layer; it stays on the element (which goes away with
// its view), the handler is released with the current owner.
void add_element_listener(const val& element, std::string_view event,
                          std::function<void(const val&)> handler);

// Adds a listener calling handler (as make_function) and removes it when the current owner goes.
void listen(const val& target, std::string_view event, std::function<void(const val&)> handler,
            bool capture = false);

}  // namespace tembra::webui::detail::js
