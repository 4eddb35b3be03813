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
//   for_each(entries,
//            [](const Signal<TaskEntry>& e) { return ListKey{e.get_untracked().index}; },
//            [=](const Signal<TaskEntry>& e) { return View(hours_entry(entries, e)); });

#include <emscripten/val.h>

#include <algorithm>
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
// Takes a view's nodes out of the document, then disposes their owner: listeners on those nodes
// then go with them instead of being taken off one by one.
void drop_view(Root& owner, const std::vector<NodeHandle>& nodes);

// The non-template part of for_each: keys(out) evaluates the items (tracked) and writes their keys
// into out; render(i) builds the view of item i of that evaluation.
View keyed_list(std::function<void(std::vector<ListKey>& out)> keys,
                std::function<View(std::size_t index)> render);
// Where a list of cells differs from the rows' cells at the places both have: the first and one
// past the last place that holds another cell (both the shorter length where none does), and how
// many places do.
struct CellChanges {
    std::size_t first = 0;
    std::size_t last = 0;
    std::size_t count = 0;
};

// The same for a list of cells: cells(kept, out) evaluates the items (tracked), writes each one's
// identity into out and compares it with the one at its place in kept, the rows' cells; key(i)
// and render(i) are asked only for the items that need them.
View keyed_cells(
    std::function<CellChanges(const std::vector<const void*>& kept, std::vector<const void*>& out)>
        cells,
    std::function<ListKey(std::size_t index)> key, std::function<View(std::size_t index)> render);

// The identities of list's cells into out, compared with kept's in the same pass: a swap in a long
// list then costs one pass over it.
template <typename Cell>
CellChanges read_cells(const std::vector<Cell>& list, const std::vector<const void*>& kept,
                       std::vector<const void*>& out) {
    out.resize(list.size());
    std::size_t common = std::min(list.size(), kept.size());
    CellChanges changes{common, common, 0};
    for (std::size_t i = 0; i < common; ++i) {
        const void* cell = list[i].identity();
        out[i] = cell;
        if (cell != kept[i]) {
            if (changes.count++ == 0) {
                changes.first = i;
            }
            changes.last = i + 1;
        }
    }
    for (std::size_t i = common; i < list.size(); ++i) {
        out[i] = list[i].identity();
    }
    return changes;
}

template <typename T>
struct is_cell : std::false_type {};
template <typename T>
struct is_cell<Signal<T>> : std::true_type {};
template <typename T>
struct is_cell<ReadSignal<T>> : std::true_type {};

// Whether F is a signal of a vector of cells (the for_each below that takes one).
template <typename Cell>
std::bool_constant<is_cell<Cell>::value> cells_test(const ReadSignal<std::vector<Cell>>*);
std::false_type cells_test(const void*);
template <typename F>
inline constexpr bool is_cells_signal = decltype(cells_test(std::declval<const F*>()))::value;
}  // namespace detail

// A keyed list: one view per item, in order. When the items change, the views of surviving keys
// are kept (elements moved, not rebuilt), new keys are rendered and the views of gone keys
// disposed. Keys must be unique within the list. An item's view keeps the top-level nodes it was
// built with (wrap a show() in an element when it is the whole item).
template <typename T, typename ItemsFn, typename KeyFn, typename RenderFn>
View for_each_impl(ItemsFn items, KeyFn key, RenderFn render) {
    auto latest = std::make_shared<std::vector<T>>();
    return detail::keyed_list(
        [items = std::move(items), key = std::move(key), latest](std::vector<ListKey>& keys) {
            std::vector<T> fresh = items();
            latest->swap(fresh);
            // Assigned in place: the slots of the last evaluation are reused.
            keys.resize(latest->size(), ListKey(std::int64_t{0}));
            for (std::size_t i = 0; i < latest->size(); ++i) {
                keys[i] = key((*latest)[i]);
            }
        },
        [render = std::move(render), latest](std::size_t index) {
            return render((*latest)[index]);
        });
}

template <typename ItemsFn, typename KeyFn, typename RenderFn>
requires(!detail::is_cells_signal<ItemsFn>) View
    for_each(ItemsFn items, KeyFn key, RenderFn render) {
    using T = typename std::decay_t<std::invoke_result_t<ItemsFn&>>::value_type;
    return for_each_impl<T>(std::move(items), std::move(key), std::move(render));
}

// A keyed list over a signal's cells, read in place rather than copied. A cell that stays at its
// place, or swaps places with another, keeps its row without its key being asked again, so a
// change of a few cells costs little however long the list. A cell's key must not change while
// the cell is in the list; keys are asked untracked.
template <typename Cell, typename KeyFn, typename RenderFn>
requires detail::is_cell<Cell>::value View for_each(const ReadSignal<std::vector<Cell>>& items,
                                                    KeyFn key, RenderFn render) {
    return detail::keyed_cells(
        [items](const std::vector<const void*>& kept, std::vector<const void*>& cells) {
            return items.with([&](const std::vector<Cell>& list) {
                return detail::read_cells(list, kept, cells);
            });
        },
        [items, key = std::move(key)](std::size_t index) {
            return ListKey(key(items.get_untracked()[index]));
        },
        [items, render = std::move(render)](std::size_t index) {
            return View(render(items.get_untracked()[index]));
        });
}

// Builds the view under a new root and appends it to parent; disposing the root removes nothing.
[[nodiscard]] Root mount(const val& parent, const std::function<View()>& app);
// Mounts into the document's body for the life of the page (a missing body is a fatal error).
void mount_to_body(const std::function<View()>& app);

}  // namespace tembra::webui
