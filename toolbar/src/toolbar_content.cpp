/*
 * Turns toolbar entries into DOM nodes: a keyed list renders each entry either as a menu option or
 * as an action line. A menu option watches hover on itself and on its detached drop-down, and
 * attaches that drop-down to the body below the option; each drop-down holds another entry list,
 * so menus nest. Rows are copies of templates built once.
 */
#include <emscripten/val.h>

#include "tembra/toolbar/toolbar_content.hpp"
#include "tembra/webui/fatal.hpp"
#include "tembra/webui/observers.hpp"
#include "tembra/webui/template.hpp"

namespace tembra::toolbar {

using emscripten::val;
using webui::Element;
using webui::View;

namespace {

// The structures of the lists' entries, copied for each entry.
struct OptionRow {
    webui::Template shape{"div"};
    webui::TextHole name;

    OptionRow() { name = shape.root().class_name("menubar-option").text_hole(); }
};

struct ActionRow {
    webui::Template shape{"div"};
    webui::ListenerHole click;
    webui::TextHole name;
    webui::TextHole key;

    ActionRow() {
        webui::Template::Part row = shape.root().class_name("menubar-option");
        click = row.listener_hole("click");
        name = row.child("div").text_hole();
        key = row.child("div").text_hole();
    }
};

}  // namespace

std::string key(const ToolbarEntry& entry) {
    // Both alternatives have a name, so one generic lambda serves either; entries with the same
    // name share a key.
    return std::visit([](const auto& item) { return std::string(item.name); }, entry.item);
}

View entry_list(const std::vector<ToolbarEntry>& entries) {
    // The entries are copied into the closure, so the list does not depend on the caller's vector
    // staying alive.
    return webui::for_each([entries] { return entries; },
                           [](const ToolbarEntry& entry) { return webui::ListKey{key(entry)}; },
                           [](const ToolbarEntry& entry) { return View(entry_view(entry)); });
}

Element entry_view(const ToolbarEntry& entry) {
    if (const auto* menu = std::get_if<Menu>(&entry.item)) {
        return menu_entry(menu->name, menu->entries);
    }
    const auto& action = std::get<ActionItem>(entry.item);
    return action_entry(action.name, action.key, action.action);
}

Element menu_entry(const char* name, const std::vector<ToolbarEntry>& entries) {
    webui::NodeRef option_ref;
    webui::NodeRef menu_ref;
    webui::ReadSignal<bool> option_hovered = webui::observe_hover(option_ref);
    webui::ReadSignal<bool> menu_hovered = webui::observe_hover(menu_ref);
    // The drop-down is placed at the option's left edge and bottom: an option at y 4 with height
    // 24 gives top 28px.
    webui::BoundingBox box = webui::observe_bounding_box(option_ref);

    // Kept out of the view: only the effect below attaches it, to the body, so the bar's layout
    // never makes room for it and its content is built once.
    val menu =
        Element::html("div")
            .class_name("menubar-menu")
            .style("left", [x = box.x] { return webui::css_px(x.get()); })
            .style("top", [y = box.y,
                           height = box.height] { return webui::css_px(y.get() + height.get()); })
            .child(entry_list(entries))
            .ref(menu_ref)
            .node();

    // Re-runs whenever either hover signal changes; the drop-down stays attached while either one
    // is true.
    webui::create_effect([=] {
        val body = webui::document()["body"];
        if (body.isNull() || body.isUndefined()) {
            webui::fatal_error("body no exist");
        }
        if (option_hovered.get() || menu_hovered.get()) {
            body.call<void>("appendChild", menu);
        } else if (menu["parentNode"] == body) {
            // Removed only while it is the body's child, since removeChild throws for a node that
            // is not.
            body.call<void>("removeChild", menu);
        }
    });

    // Built on the first call and shared by every later menu option.
    static const OptionRow option;
    return option.shape.copy().text(option.name, name).element().ref(option_ref);
}

Element action_entry(const char* name, const char* key, Action action) {
    static const ActionRow row;
    webui::TemplateCopy copy = row.shape.copy();
    copy.on(row.click, [action](const val&) { action(); }).text(row.name, name);
    if (key != nullptr) {
        copy.text(row.key, key);
    }
    return copy.element();
}

}  // namespace tembra::toolbar
