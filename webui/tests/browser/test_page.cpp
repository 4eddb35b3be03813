// The page that webui.test.js drives in headless Chromium. Its controls are exported to the test
// as functions of the module object (Module.set_list(...), Module.state() and so on).

#include <emscripten/bind.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tembra/webui/context.hpp"
#include "tembra/webui/dom.hpp"
#include "tembra/webui/js.hpp"
#include "tembra/webui/observers.hpp"
#include "tembra/webui/shortcuts.hpp"
#include "tembra/webui/task.hpp"
#include "tembra/webui/template.hpp"

using namespace tembra::webui;

namespace {

// An item of the lists whose rows are copied from a template or built by hand: rows differ in
// attribute values, text, classes and styles, and the item "odd" has a child of its own.
struct RichItem {
    std::string key;
    std::string label;
    bool on = false;
    friend bool operator==(const RichItem&, const RichItem&) = default;
};

// Everything the exported functions write and page_state reports. The signals drive the lists and
// the conditional; the counters let the test tell rebuilt rows and branches from reused ones.
// hovered and box stay empty until app() fills them.
struct PageState {
    Signal<std::vector<std::string>> list{{}};
    Signal<std::vector<RichItem>> rich{{}};
    Signal<std::vector<RichItem>> rich_by_hand{{}};
    // The same keys as cells, diffed by cell first.
    Signal<std::vector<Signal<std::string>>> cells{{}};
    Signal<int> number{0};
    int branch_builds = 0;
    int row_builds = 0;
    int key_asks = 0;
    int saves = 0;
    int enters = 0;
    std::vector<std::string> log;
    std::optional<ReadSignal<bool>> hovered;
    std::optional<BoundingBox> box;
};

// A function-local static, so the lambdas, row builders and exported functions all share one
// instance without capturing it; it is built on first call.
PageState& state() {
    static PageState instance;
    return instance;
}

// Both row builders send their input events here, so the log shows which key's listener fired.
void log_input(const std::string& key) {
    state().log.push_back("input " + key);
}

// Builds a rich row element by element, with the same fields rich_row fills from its template. For
// {key "a", label "A", on true} it yields a div with data-key "a", classes item and on, color red,
// a span "A" and an input whose value is "A".
View rich_row_by_hand(const RichItem& item) {
    Element row =
        Element::html("div")
            .attr("data-key", item.key)
            .class_name("item")
            .class_if("on", [on = item.on] { return on; })
            .style("color", item.on ? "red" : "blue")
            .child(View(Element::html("span").text(item.label)))
            .child(View(Element::html("input")
                            .attr("title", "label")
                            .attr("value", item.label)
                            .on("input", [key = item.key](const val&) { log_input(key); })));
    // The "odd" item gets one more child than the others, so rows in one list differ in their
    // number of children.
    if (item.key == "odd") {
        row.child(View(Element::html("b").text("odd")));
    }
    return row;
}

// The shape of a rich row, described once: a div with holes for data-key, class and style, a span
// with a text hole, an input with a fixed title and holes for its value and input listener, and a
// child slot.
struct RichRow {
    Template shape{"div"};
    AttributeHole key;
    AttributeHole classes;
    AttributeHole style;
    TextHole label;
    AttributeHole value;
    ListenerHole input;
    ChildHole extra;

    RichRow() {
        Template::Part root = shape.root();
        key = root.attr_hole("data-key");
        classes = root.attr_hole("class");
        style = root.attr_hole("style");
        label = root.child("span").text_hole();
        // title is fixed in the template and copied with every row; only value differs between
        // rows.
        Template::Part field = root.child("input").attr("title", "label");
        value = field.attr_hole("value");
        input = field.listener_hole("input");
        extra = root.child_hole();
    }
};

View rich_row(const RichItem& item) {
    // Static, so the template is described on the first call only; every row after that is a copy
    // of it with its holes filled.
    static const RichRow row;
    TemplateCopy copy = row.shape.copy();
    // class and style go in as whole strings ("item on" or "item", "color: red;" or "color:
    // blue;"), so each row is given its full attribute text.
    copy.attr(row.key, item.key)
        .attr(row.classes, item.on ? "item on" : "item")
        .attr(row.style, item.on ? "color: red;" : "color: blue;")
        .text(row.label, item.label)
        .attr(row.value, item.label)
        .on(row.input, [key = item.key](const val&) { log_input(key); });
    // Only the "odd" row fills the child slot.
    if (item.key == "odd") {
        copy.child(row.extra, View(Element::html("b").text("odd")));
    }
    Element element = copy.element();
    // A "watched" row ties its element to a NodeRef that observe_bounding_box watches; the
    // returned box is not kept.
    if (item.key == "watched") {
        // Listens on the window, which stays when the row goes.
        NodeRef reference;
        observe_bounding_box(reference);
        element.ref(reference);
    }
    return element;
}

View app() {
    PageState& s = state();
    NodeRef main_ref;
    // Shortcuts listen on the main element with the scope list {"*"}. The save binding fires when
    // ControlLeft is held and KeyS pressed, in either order.
    Shortcuts shortcuts = Shortcuts::provide(main_ref, {"*"});
    shortcuts.bind("controlleft+keys", "*", [] { ++state().saves; });
    // "other" is not in the scope list given to provide above.
    shortcuts.bind("f2", "other", [] { state().log.push_back("inactive scope"); });

    // One NodeRef is set on both #first and #second, so this Enter binding covers the two of them;
    // #plain is left out.
    NodeRef inputs;
    shortcuts.bind(inputs, "enter", "*", [] { ++state().enters; });

    NodeRef box_ref;
    // Both observers are made before the #box element takes box_ref. They are kept in state so
    // page_state can read them, which means page_state needs main to have run.
    s.hovered = observe_hover(box_ref);
    s.box = observe_bounding_box(box_ref);

    return Element::html("main")
        .ref(main_ref)
        .child(Element::html("ul")
                   .attr("id", "list")
                   .child(for_each([] { return state().list.get(); },
                                   [](const std::string& key) { return ListKey{key}; },
                                   [](const std::string& key) {
                                       // Counts builds of the string-list rows; a row kept by its
                                       // key adds nothing.
                                       ++state().row_builds;
                                       return View(
                                           Element::html("li").attr("data-key", key).text(key));
                                   })))
        .child(Element::html("ul")
                   .attr("id", "cells")
                   .child(for_each_cell(
                       state().cells,
                       [](const Signal<std::string>& cell) {
                           // Counts how often for_each_cell asks for a key. Key and row read the
                           // cell untracked, so neither subscribes to it.
                           ++state().key_asks;
                           return ListKey{cell.get_untracked()};
                       },
                       [](const Signal<std::string>& cell) {
                           ++state().row_builds;
                           return View(Element::html("li")
                                           .attr("data-key", cell.get_untracked())
                                           .text(cell.get_untracked()));
                       })))
        .child(
            Element::html("div")
                .attr("id", "rich")
                .child(for_each([] { return state().rich.get(); },
                                [](const RichItem& item) { return ListKey{item.key}; }, rich_row)))
        .child(Element::html("div")
                   .attr("id", "rich-by-hand")
                   .child(for_each([] { return state().rich_by_hand.get(); },
                                   [](const RichItem& item) { return ListKey{item.key}; },
                                   rich_row_by_hand)))
        .child(
            Element::html("div")
                .attr("id", "cond")
                .child(show([] { return state().number.get() > 0; },
                            [] {
                                // Both branches add to branch_builds. The positive text is a
                                // lambda that reads number, so the count tells a branch switch
                                // apart from a text change.
                                ++state().branch_builds;
                                return View(Element::html("span").attr("id", "positive").text([] {
                                    return std::to_string(state().number.get());
                                }));
                            },
                            [] {
                                ++state().branch_builds;
                                return View(
                                    Element::html("span").attr("id", "not-positive").text("none"));
                            })))
        .child(Element::html("input").attr("id", "first").ref(inputs))
        .child(Element::html("input").attr("id", "second").ref(inputs))
        .child(Element::html("input").attr("id", "plain"))
        .child(Element::html("button")
                   .attr("id", "broken")
                   .text("broken")
                   .on("click",
                       [](const val&) {
                           // The log entry is written first; nothing on this page provides a
                           // PageState*, so the lookup then fails with "missing page context".
                           state().log.push_back("clicked");
                           use_context<PageState*>("missing page context");
                       }))
        .child(Element::html("div")
                   .attr("id", "box")
                   .attr("style",
                         "position: absolute; left: 30%; top: 100px; width: 50%; height: 40px")
                   .class_if("hovered", [] { return state().hovered->get(); })
                   .style("outline",
                          [] { return state().number.get() > 5 ? "1px solid red" : "none"; })
                   .ref(box_ref))
        .child(Element::svg("svg")
                   .attr("id", "icon")
                   .child(View(Element::svg("path").attr("d", "M0 0h4"))));
}

// Converts a JS array of strings and replaces the whole list; for_each matches rows by the string
// itself.
void set_list(val keys) {
    state().list.set(emscripten::vecFromJSArray<std::string>(keys));
}

// The cells of `keys`: the cell already in the list for a key, unless `fresh`, else a new one.
void set_cells(val keys, bool fresh) {
    // For current cells [a, b], keys ["b", "c"] with fresh false keep the existing b cell and make
    // a new c cell; with fresh true both are new. A key listed twice finds the same first match,
    // so both entries share one cell.
    std::vector<Signal<std::string>> cells;
    for (std::string& key : emscripten::vecFromJSArray<std::string>(keys)) {
        const auto& current = state().cells.get_untracked();
        auto found = std::find_if(current.begin(), current.end(),
                                  [&](const auto& cell) { return cell.get_untracked() == key; });
        cells.push_back(fresh || found == current.end() ? Signal<std::string>(std::move(key))
                                                        : *found);
    }
    state().cells.set(std::move(cells));
}

// Each JS object must have string key and label and a bool on, read through val::as.
std::vector<RichItem> rich_items(const val& items) {
    std::vector<RichItem> list;
    for (const val& item : emscripten::vecFromJSArray<val>(items)) {
        list.push_back({item["key"].as<std::string>(), item["label"].as<std::string>(),
                        item["on"].as<bool>()});
    }
    return list;
}

void set_rich(val items) {
    state().rich.set(rich_items(items));
}

void set_rich_by_hand(val items) {
    state().rich_by_hand.set(rich_items(items));
}

// An element with `count` attributes a<i> = <i * 7919>v, appended to the body.
void many_attributes(int count) {
    Element element = Element::html("p");
    element.attr("id", "many");
    for (int i = 0; i < count; ++i) {
        element.attr("a" + std::to_string(i), std::to_string(i * 7919) + "v");
    }
    Root root = mount(document()["body"], [&] { return View(element); });
}

void set_number(int value) {
    state().number.set(value);
}

// A snapshot read untracked, so calling it subscribes nothing. It dereferences hovered and box, so
// it must only be called after main has mounted app.
val page_state() {
    PageState& s = state();
    val result = val::object();
    result.set("branchBuilds", s.branch_builds);
    result.set("rowBuilds", s.row_builds);
    result.set("keyAsks", s.key_asks);
    result.set("saves", s.saves);
    result.set("enters", s.enters);
    result.set("hovered", s.hovered->get_untracked());
    val box = val::object();
    box.set("x", s.box->x.get_untracked());
    box.set("y", s.box->y.get_untracked());
    box.set("width", s.box->width.get_untracked());
    box.set("height", s.box->height.get_untracked());
    result.set("box", box);
    val log = val::array();
    for (const std::string& line : s.log) {
        log.call<void>("push", line);
    }
    result.set("log", log);
    return result;
}

// Settles through then(): the outcome lands in the log.
void await_promise(val promise) {
    // The value or reason must be a string, since both are read with as<std::string>.
    then(
        promise, [](const val& value) { state().log.push_back("ok " + value.as<std::string>()); },
        [](const val& reason) { state().log.push_back("error " + reason.as<std::string>()); });
}

// Logs "spawned" now and "task" from a local task, which runs after this call has returned.
void spawn_task() {
    spawn_local([] { state().log.push_back("task"); });
    state().log.push_back("spawned");
}

}  // namespace

// The names the test calls on the module object; "state" maps to page_state.
EMSCRIPTEN_BINDINGS(webui_test_page) {
    emscripten::function("set_list", &set_list);
    emscripten::function("set_number", &set_number);
    emscripten::function("set_rich", &set_rich);
    emscripten::function("set_rich_by_hand", &set_rich_by_hand);
    emscripten::function("set_cells", &set_cells);
    emscripten::function("many_attributes", &many_attributes);
    emscripten::function("state", &page_state);
    emscripten::function("await_promise", &await_promise);
    emscripten::function("spawn_task", &spawn_task);
}

int main() {
    // Builds app once and mounts it under body; every exported function works on the state this
    // page has filled.
    mount_to_body(app);
    return 0;
}
