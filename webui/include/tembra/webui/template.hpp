#pragma once

// Rows copied from a template (Emscripten build only). A list whose rows share one structure
// declares it once: the elements, their fixed attributes and styles, and numbered holes for what
// each row has of its own. Every row is then one copy of the structure, made by one DOM call, with
// its holes filled.
//
//   struct ItemRow {
//       Template shape{"li"};
//       AttributeHole key;
//       ListenerHole click;
//       TextHole label;
//
//       ItemRow() {
//           Template::Part item = shape.root().class_name("item");
//           key = item.attr_hole("data-key");
//           click = item.listener_hole("click");
//           label = item.child("span").text_hole();
//       }
//   };
//
//   View item_view(const Item& item) {
//       static const ItemRow row;
//       return View(row.shape.copy()
//                       .attr(row.key, item.key)
//                       .on(row.click, [](const val&) { ... })
//                       .text(row.label, item.label)
//                       .element());
//   }

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tembra/webui/dom.hpp"

namespace tembra::webui {

enum class HoleKind { Text, Attribute, Property, Listener, Child };

// A hole of a template: its number among the template's holes.
template <HoleKind kind>
struct Hole {
    std::size_t number = 0;
};

// An element's whole text.
using TextHole = Hole<HoleKind::Text>;
using AttributeHole = Hole<HoleKind::Attribute>;
using PropertyHole = Hole<HoleKind::Property>;
using ListenerHole = Hole<HoleKind::Listener>;
// A place among an element's children where a view goes.
using ChildHole = Hole<HoleKind::Child>;

class TemplateCopy;

// The structure of a row, for the life of the page: declare templates as statics.
class Template {
public:
    // An element of the structure. Children are appended, and holes numbered, in the order of
    // the calls.
    class Part {
    public:
        Part& attr(std::string_view name, std::string_view value);
        Part& class_name(std::string_view classes);
        Part& style(std::string_view property, std::string_view value);
        Part child(std::string_view tag);

        // For an element whose text is all it holds.
        TextHole text_hole();
        AttributeHole attr_hole(std::string_view name);
        PropertyHole prop_hole(std::string_view name);
        ListenerHole listener_hole(std::string_view event);
        // After the children appended so far.
        ChildHole child_hole();

    private:
        friend class Template;
        Part(Template& shape, detail::NodeHandle node)
            : m_template(&shape), m_node(std::move(node)) {}

        Template* m_template;
        detail::NodeHandle m_node;
    };

    // A structure whose root is an HTML element of the tag.
    explicit Template(std::string_view tag);
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    Part root() { return Part(*this, m_root); }

    // A copy of the structure with its holes still empty.
    TemplateCopy copy() const;

private:
    friend class TemplateCopy;
    struct HoleSpec {
        std::size_t node;  // in m_located
        std::string name;
    };

    std::size_t hole(const detail::NodeHandle& node, std::string_view name);

    std::int32_t m_id;
    detail::NodeHandle m_root;
    // The nodes that holes are in, which every copy finds in itself; the root first.
    std::vector<detail::NodeHandle> m_located;
    std::vector<HoleSpec> m_holes;
};

// A row made from a template. Holes are filled as an Element's parts are set, with the hole in
// place of the name.
class TemplateCopy {
public:
    TemplateCopy& text(TextHole hole, std::string_view content);
    TemplateCopy& attr(AttributeHole hole, std::string_view value);
    TemplateCopy& prop(PropertyHole hole, std::function<std::string()> value);
    TemplateCopy& on(ListenerHole hole, std::function<void(const val& event)> handler);
    TemplateCopy& child(ChildHole hole, const View& view);

    // The copy's root.
    Element element() const { return Element(m_nodes.front()); }

private:
    friend class Template;
    TemplateCopy(const Template& shape, std::vector<detail::NodeHandle> nodes)
        : m_template(&shape), m_nodes(std::move(nodes)) {}

    template <HoleKind kind>
    Element element(Hole<kind> hole) const {
        return Element(m_nodes[m_template->m_holes[hole.number].node]);
    }
    template <HoleKind kind>
    const std::string& name(Hole<kind> hole) const {
        return m_template->m_holes[hole.number].name;
    }

    const Template* m_template;
    // As the template's located nodes.
    std::vector<detail::NodeHandle> m_nodes;
};

}  // namespace tembra::webui
