/*
 * Builds an element structure once, as a detached tree on the page, then makes copies of it with
 * one clone operation each. Each node that carries a hole is located once, and the root takes
 * index 0. Each hole is stored with its node's index and a name. copy clones the root, then
 * locates every other recorded node inside the clone by its index. The TemplateCopy setters reach
 * a hole's node through those copied nodes.
 */
#include "tembra/webui/template.hpp"

#include <algorithm>

#include "dom_queue.hpp"
#include "js_interop.hpp"

namespace tembra::webui {

namespace {

// Ids start at 1 and rise by one per template made.
std::int32_t next_template_id() {
    static std::int32_t last = 0;
    return ++last;
}

}  // namespace

// The page side holds the structure as a detached element tree, copied whole by cloneNode.
Template::Template(std::string_view tag)
    : m_id(next_template_id()), m_root(detail::js::create_element(tag)), m_located{m_root} {
    // The root is m_located's index 0 without a TemplateNode operation, so copy starts locating at
    // index 1.
    detail::dom::emit<detail::dom::Op::MakeTemplate>(m_id, m_root.id());
}

std::size_t Template::hole(const detail::NodeHandle& node, std::string_view name) {
    // A node with several holes is located only once, and its holes share that index.
    auto found = std::find(m_located.begin(), m_located.end(), node);
    if (found == m_located.end()) {
        detail::dom::emit<detail::dom::Op::TemplateNode>(m_id, node.id());
        found = m_located.insert(m_located.end(), node);
    }
    // The result is the hole's index in m_holes: the third hole made gives 2.
    m_holes.push_back({static_cast<std::size_t>(found - m_located.begin()), std::string(name)});
    return m_holes.size() - 1;
}

Template::Part& Template::Part::attr(std::string_view name, std::string_view value) {
    detail::js::set_attribute(m_node, name, value);
    return *this;
}

Template::Part& Template::Part::class_name(std::string_view classes) {
    return attr("class", classes);
}

Template::Part& Template::Part::style(std::string_view property, std::string_view value) {
    detail::js::set_style(m_node, property, value);
    return *this;
}

Template::Part Template::Part::child(std::string_view tag) {
    detail::NodeHandle element = detail::js::create_element(tag);
    detail::js::append_child(m_node, element);
    return Part(*m_template, std::move(element));
}

TextHole Template::Part::text_hole() {
    return {m_template->hole(m_node, "textContent")};
}

AttributeHole Template::Part::attr_hole(std::string_view name) {
    return {m_template->hole(m_node, name)};
}

PropertyHole Template::Part::prop_hole(std::string_view name) {
    return {m_template->hole(m_node, name)};
}

ListenerHole Template::Part::listener_hole(std::string_view event) {
    return {m_template->hole(m_node, event)};
}

// A marker node that the copy's view goes in front of.
ChildHole Template::Part::child_hole() {
    detail::NodeHandle marker = detail::js::create_text("");
    detail::js::append_child(m_node, marker);
    return {m_template->hole(marker, "")};
}

TemplateCopy Template::copy() const {
    std::vector<detail::NodeHandle> nodes;
    nodes.reserve(m_located.size());
    nodes.push_back(detail::NodeHandle::allocate());
    detail::dom::emit<detail::dom::Op::Clone>(m_id, nodes.front().id());
    // Copy node k stands for m_located[k], in the same order in which hole emitted the
    // TemplateNode operations.
    for (std::size_t k = 1; k < m_located.size(); ++k) {
        nodes.push_back(detail::NodeHandle::allocate());
        detail::dom::emit<detail::dom::Op::Locate>(nodes.back().id(), nodes.front().id(), m_id,
                                                   static_cast<std::int32_t>(k));
    }
    return TemplateCopy(*this, std::move(nodes));
}

TemplateCopy& TemplateCopy::text(TextHole hole, std::string_view content) {
    // The hole's name here is textContent, so setting it replaces every child of the node.
    detail::js::set_property(element(hole).handle(), name(hole), content);
    return *this;
}

TemplateCopy& TemplateCopy::attr(AttributeHole hole, std::string_view value) {
    element(hole).attr(name(hole), value);
    return *this;
}

TemplateCopy& TemplateCopy::prop(PropertyHole hole, std::function<std::string()> value) {
    element(hole).prop(name(hole), std::move(value));
    return *this;
}

TemplateCopy& TemplateCopy::on(ListenerHole hole, std::function<void(const val& event)> handler) {
    element(hole).on(name(hole), std::move(handler));
    return *this;
}

TemplateCopy& TemplateCopy::child(ChildHole hole, const View& view) {
    // The view goes in front of the marker, so it takes the marker's place among the node's
    // children.
    view.insert_before(element(hole).handle());
    return *this;
}

}  // namespace tembra::webui
