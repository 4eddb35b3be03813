#pragma once

// What a window's title bar shows: the title and a tree of menus and actions.

#include <string>
#include <variant>
#include <vector>

#include "tembra/webui/dom.hpp"
#include "tembra/webui/reactive.hpp"

namespace tembra::toolbar {

// Something to run when an action is clicked. Plain functions: they live as long as the program
// and copies of an entry share them.
using Action = void (*)();

struct ToolbarEntry;

// A drop-down of further entries (menus nest to any depth).
struct Menu {
    const char* name;
    std::vector<ToolbarEntry> entries;
};

// A clickable line; `key` is only the label of a shortcut bound elsewhere (nullptr for none).
struct ActionItem {
    const char* name;
    const char* key;
    Action action;
};

struct ToolbarEntry {
    std::variant<Menu, ActionItem> item;

    static ToolbarEntry menu(const char* name, std::vector<ToolbarEntry> entries) {
        return {Menu{name, std::move(entries)}};
    }
    static ToolbarEntry action(const char* name, const char* key, Action action) {
        return {ActionItem{name, key, action}};
    }
};

// The identity of an entry within its list: its name.
std::string key(const ToolbarEntry& entry);

// The window's title: the whole text, shown in the bar and sent to the window, and a note at its
// end (such as a mark of unsaved changes) that the bar keeps in view, shortening the text before
// it with an ellipsis when the title does not fit.
struct Title {
    webui::ReadSignal<std::string> text;
    // Kept in view only while the text ends with it; empty for no note.
    webui::ReadSignal<std::string> note;

    // A title without a note; implicit, as most titles have none.
    Title(webui::ReadSignal<std::string> text)
        : text(std::move(text)), note(webui::Signal<std::string>(std::string()).read_only()) {}
    Title(webui::ReadSignal<std::string> text, webui::ReadSignal<std::string> note)
        : text(std::move(text)), note(std::move(note)) {}
};

struct ToolbarContent {
    // Top-level entries, left to right; read once when the bar is built.
    std::vector<ToolbarEntry> entries;
    Title title;

    ToolbarContent(std::vector<ToolbarEntry> entries, Title title)
        : entries(std::move(entries)), title(std::move(title)) {}
};

// The option of a menu; its drop-down is attached to the body while the option or the drop-down
// is under the pointer.
webui::Element menu_entry(const char* name, const std::vector<ToolbarEntry>& entries);
// A line that runs `action` once per click.
webui::Element action_entry(const char* name, const char* key, Action action);
// The view of any entry: menu_entry or action_entry.
webui::Element entry_view(const ToolbarEntry& entry);
// A keyed list of the entries, in order, keyed by name.
webui::View entry_list(const std::vector<ToolbarEntry>& entries);

}  // namespace tembra::toolbar
