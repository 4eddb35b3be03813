#pragma once

// Rows of a keyed list are alike: the same elements and fixed attributes, with a few values, the
// listeners and the bindings of their own. The first row built becomes a template (a detached copy
// of it); every later row of the same shape is made by copying the template in one DOM call, and
// only the operations whose outcome differs from the template's are kept. An attribute that turns
// out to differ between rows is taken off the template. The builder code runs unchanged: what it
// wrote is rewritten in the queue before it is applied, so the document comes out the same as if
// every operation had been applied.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "dom_queue.hpp"
#include "tembra/webui/node_handle.hpp"

namespace tembra::webui::detail::dom {

class RowTemplate {
public:
    RowTemplate() = default;
    ~RowTemplate();
    RowTemplate(const RowTemplate&) = delete;
    RowTemplate& operator=(const RowTemplate&) = delete;

    // A row has been built while `recording` was on; `nodes` are its top-level nodes.
    void row_built(const Recording& recording, const std::vector<NodeHandle>& nodes);

    // One step of a row's structure: its nodes by their place in the row's creation order.
    struct Step {
        Op op;
        std::int32_t node = -1;
        std::int32_t child = -1;  // of an Append
        std::string_view name;    // tag, text, attribute, style property or class
        std::string_view value;   // of an attribute or style property
        std::int32_t flag = 0;    // of a class toggle
    };

private:
    std::int32_t m_id = 0;  // the page-side template, once made
    std::vector<Step> m_shape;
    // By step: an attribute taken off the template, so every row writes it.
    std::vector<bool> m_stripped;
    // By node: whether its attributes may be taken off (no class toggles or style properties that
    // a class or style attribute written again would undo, no removals).
    std::vector<bool> m_strippable;
    std::deque<std::string> m_strings;  // what m_shape's names and values refer to
    std::size_t m_nodes = 0;
    int m_misses = 0;
};

}  // namespace tembra::webui::detail::dom
