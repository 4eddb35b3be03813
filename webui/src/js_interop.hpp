#pragma once

// The DOM operations the layer performs. Those on nodes are queued (dom_queue.hpp) and reach the
// page in batches; the rest are direct calls on script values.

#include <emscripten/val.h>

#include <functional>
#include <string_view>

#include "tembra/webui/node_handle.hpp"

namespace tembra::webui::detail::js {

using emscripten::val;
using Node = NodeHandle;

Node create_element(std::string_view tag);
Node create_svg_element(std::string_view tag);
Node create_text(std::string_view text);
Node create_fragment();
// A node of the page that this layer did not build.
Node adopt(const val& node);
// The node's script value, as built so far.
val node_value(const Node& node);

void set_attribute(const Node& element, std::string_view name, std::string_view value);
void remove_attribute(const Node& element, std::string_view name);
void set_property(const Node& element, std::string_view name, std::string_view value);
void set_property(const Node& element, std::string_view name, bool value);
void set_property(const Node& element, std::string_view name, const val& value);
void set_text(const Node& node, std::string_view text);
void toggle_class(const Node& element, std::string_view name, bool present);
void set_style(const Node& element, std::string_view property, std::string_view value);
void append_child(const Node& parent, const Node& node);
// Inserts node into the parent of `before`, in front of it.
void insert_before(const Node& node, const Node& before);
void remove_node(const Node& node);

// A JavaScript function that calls handler with its first argument. The handler runs guarded,
// batched, under the owner current when this was called; it stays callable until the current
// owner is disposed (or, with no owner, for the life of the page).
val make_function(std::function<void(const val&)> handler);

// Adds a listener to an element built by this layer, or to any script value (listen); when the
// current owner goes, the handler is released and the listener taken off its target.
void add_element_listener(const Node& element, std::string_view event,
                          std::function<void(const val&)> handler, bool capture = false);
void listen(const val& target, std::string_view event, std::function<void(const val&)> handler,
            bool capture = false);

}  // namespace tembra::webui::detail::js
