#pragma once

// Building the page's DOM (Emscripten build only). Components are plain functions returning a
// View or an Element; reactive bindings are effects owned by the owner current while they are
// built, so they go away with the view that made them.
//
//   View counter() {
//       Signal<int> count{0};
//       NodeRef input_ref;
//       return Element::html("div")
//           .class_name("counter")
//           .child(Element::html("input")
//                      .attr("type", "number")
//                      .prop("value", [=] { return std::to_string(count.get()); })
//                      .on("input", [=](const val& e) {
//                          count.set(std::atoi(e["target"]["value"].as<std::string>().c_str()));
//                      })
//                      .ref(input_ref))
//           .child(text([=] { return "count " + std::to_string(count.get()); }))
//           .child(show([=] { return count.get() > 3; },
//                       [] { return View(Element::html("p").text("many")); }));
//   }
//   int main() { mount_to_body(counter); }
//
// Keyed lists keep the elements of the keys that survive a change and move them into place:
//
//   for_each([=] { return names.get(); },
//            [](const std::string& name) { return ListKey{name}; },
//            [](const std::string& name) { return View(Element::html("li").text(name)); });
//
// A list held as cells (a signal of signals) is read in place and diffed by cell first:
//
//   Signal<std::vector<Signal<TaskEntry>>> entries{{}};
//   for_each_cell(entries,
//            [](const Signal<TaskEntry>& e) { return ListKey{e.get_untracked().index}; },
//            [=](const Signal<TaskEntry>& e) { return View(hours_entry(entries, e)); });

#include <emscripten/val.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "tembra/webui/node_handle.hpp"
#include "tembra/webui/reactive.hpp"

namespace tembra::webui {

using emscripten::val;

// The page's document object, with every DOM operation queued so far applied.
const val& document();

// The text of the input or select element that sent the event.
std::string event_target_value(const val& event);

class Element;

// Zero or more DOM nodes that a parent inserts as they are. Dynamic views (show, for_each, reactive
// text) include a marker node that stays in place.
class View {
public:
    View() = default;
    View(Element element);

    void add(detail::NodeHandle node) { m_nodes.push_back(std::move(node)); }
    void add(const View& other);
    const std::vector<detail::NodeHandle>& nodes() const { return m_nodes; }

    // Appends the nodes to parent, or inserts them in front of `before`, in order.
    void append_to(const detail::NodeHandle& parent) const;
    void insert_before(const detail::NodeHandle& before) const;

private:
    std::vector<detail::NodeHandle> m_nodes;
};

// A text node with a fixed text.
View text(std::string_view content);
// A text node whose text follows the function's result.
View text(std::function<std::string()> content);

class NodeRef;

// An element under construction. The methods return *this for chaining; the order of calls is the
// order of the DOM operations. They reach the document in batches (when the current update ends),
// and node() hands out the element as built so far.
class Element {
public:
    // An HTML element, e.g. Element::html("div").
    static Element html(std::string_view tag);
    // An SVG element in the SVG namespace, e.g. Element::svg("path").
    static Element svg(std::string_view tag);
    explicit Element(detail::NodeHandle node) : m_node(std::move(node)) {}

    Element& attr(std::string_view name, std::string_view value);
    // An attribute that follows the function; an absent value removes the attribute.
    Element& attr(std::string_view name, std::function<std::optional<std::string>()> value);
    // A property of the element object, e.g. prop("value", ...) of an input or "selected".
    Element& prop(std::string_view name, const val& value);
    Element& prop(std::string_view name, std::function<std::string()> value);
    Element& prop(std::string_view name, std::function<bool()> value);
    // The whole class attribute.
    Element& class_name(std::string_view classes);
    // One class, present while the function returns true.
    Element& class_if(std::string_view name, std::function<bool()> present);
    // One inline style property, e.g. style("margin-right", "1em").
    Element& style(std::string_view property, std::string_view value);
    Element& style(std::string_view property, std::function<std::string()> value);
    // An event listener; the handler runs under the owner current now, its writes batched, and
    // nothing it throws reaches JavaScript.
    Element& on(std::string_view event, std::function<void(const val& event)> handler);
    Element& child(const View& view);
    Element& text(std::string_view content);
    Element& text(std::function<std::string()> content);
    // Hands the element to the reference.
    Element& ref(const NodeRef& reference);

    // The element's script value; the operations queued so far are applied first.
    val node() const;
    const detail::NodeHandle& handle() const { return m_node; }

private:
    detail::NodeHandle m_node;
};

// A reference that receives elements as they are built; observers and element-bound shortcuts
// attach to every element it receives.
class NodeRef {
public:
    NodeRef();

    // The element received last, if any.
    std::optional<val> get() const;
    // Calls callback for the current element (if any) and for each element received later, until
    // the current owner is disposed.
    void on_element(std::function<void(const val& element)> callback) const;
    // Internal: called by Element::ref.
    void set(const val& element) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// Builds `then` while when() is true and `otherwise` (if given) while it is false; a branch is
// rebuilt only when the truth of when() changes, and disposed with its effects when it goes.
View show(std::function<bool()> when, std::function<View()> then,
          std::function<View()> otherwise = {});

// The identity of an item in a keyed list: a number or a text. A plain class rather than a
// variant: a list change builds, compares and moves thousands of keys, and these stay inline.
class ListKey {
public:
    ListKey(std::int64_t number) : m_number(number) {}
    ListKey(std::string text) : m_text(std::move(text)), m_is_text(true) {}
    ListKey(const char* text) : ListKey(std::string(text)) {}

    bool is_text() const { return m_is_text; }
    std::int64_t number() const { return m_number; }
    const std::string& text() const { return m_text; }

    friend bool operator==(const ListKey& a, const ListKey& b) {
        if (a.m_is_text != b.m_is_text) {
            return false;
        }
        return a.m_is_text ? a.m_text == b.m_text : a.m_number == b.m_number;
    }

private:
    std::int64_t m_number = 0;
    std::string m_text;
    bool m_is_text = false;
};

namespace detail {
// What a keyed list reads of its items. read() evaluates them (tracked) and gives how many, and for
// a list of cells also writes each item's cell into `cells`: a row built from the same cell is
// that item's row without its key being asked. key(i) and render(i) are asked of item i of that
// evaluation.
struct ListItems {
    std::function<std::size_t(std::vector<const void*>& cells)> read;
    std::function<ListKey(std::size_t index)> key;
    std::function<View(std::size_t index)> render;
    bool of_cells = false;
};

View keyed_list(ListItems items);
}  // namespace detail

// A keyed list: one view per item, in order. When the items change, the views of surviving keys
// are kept (elements moved, not rebuilt), new keys are rendered and the views of gone keys
// disposed. Keys must be unique within the list. An item's view keeps the top-level nodes it was
// built with (wrap a show() in an element when it is the whole item).
template <typename ItemsFn, typename KeyFn, typename RenderFn>
View for_each(ItemsFn items, KeyFn key, RenderFn render) {
    using T = typename std::decay_t<std::invoke_result_t<ItemsFn&>>::value_type;
    auto latest = std::make_shared<std::vector<T>>();
    return detail::keyed_list({
        [items = std::move(items), latest](std::vector<const void*>&) {
            *latest = items();
            return latest->size();
        },
        [key = std::move(key), latest](std::size_t index) {
            return ListKey(key((*latest)[index]));
        },
        [render = std::move(render), latest](std::size_t index) {
            return View(render((*latest)[index]));
        },
        false,
    });
}

// A keyed list over a signal's cells, read in place rather than copied. A cell that stays at its
// place, or swaps places with another, keeps its row without its key being asked again, so a
// change of a few cells costs little however long the list. A cell's key must not change while
// the cell is in the list; keys are asked untracked.
template <typename Cell, typename KeyFn, typename RenderFn>
View for_each_cell(const ReadSignal<std::vector<Cell>>& items, KeyFn key, RenderFn render) {
    return detail::keyed_list({
        [items](std::vector<const void*>& cells) {
            return items.with([&](const std::vector<Cell>& list) {
                cells.resize(list.size());
                for (std::size_t i = 0; i < list.size(); ++i) {
                    cells[i] = list[i].identity();
                }
                return list.size();
            });
        },
        [items, key = std::move(key)](std::size_t index) {
            return ListKey(key(items.get_untracked()[index]));
        },
        [items, render = std::move(render)](std::size_t index) {
            return View(render(items.get_untracked()[index]));
        },
        true,
    });
}

// Builds the view under a new root and appends it to parent; disposing the root removes nothing.
[[nodiscard]] Root mount(const val& parent, const std::function<View()>& app);
// Mounts into the document's body for the life of the page (a missing body is a fatal error).
void mount_to_body(const std::function<View()>& app);

}  // namespace tembra::webui
