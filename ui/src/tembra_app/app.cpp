#include "tembra_app/app.hpp"

#include <emscripten/val.h>

#include "hours/dashboard.hpp"
#include "main_window/dynamic_title.hpp"
#include "main_window/periods/periods.hpp"
#include "tembra/page_client/command.hpp"
#include "tembra/page_client/command_args.hpp"
#include "tembra/page_client/window.hpp"
#include "tembra/page_state/contexts.hpp"
#include "tembra/toolbar/toolbar.hpp"
#include "tembra/webui/context.hpp"
#include "tembra/webui/shortcuts.hpp"
#include "tembra/webui/task.hpp"
#include "tembra_about/about.hpp"
#include "tembra_app/workspace_check.hpp"
#include "tembra_preferences/preferences.hpp"

namespace tembra::ui {

using emscripten::val;
using page_state::WorkspaceValid;
using toolbar::ToolbarContent;
using toolbar::ToolbarEntry;
using webui::Element;
using webui::View;

namespace {

// Starts a local task that calls a command without arguments and ignores its reply.
void call_and_forget(const char* command) {
    webui::spawn_local([command] { page_client::invoke(command, [](const Json&) {}); });
}

std::vector<ToolbarEntry> main_menus() {
    return {
        ToolbarEntry::menu("File",
                           {
                               ToolbarEntry::action("Save", "Ctrl+S", save),
                               ToolbarEntry::action("Preferences", nullptr, preferences),
                               ToolbarEntry::action("Exit", nullptr, exit_window),
                           }),
        ToolbarEntry::menu(
            "Help",
            {
                ToolbarEntry::action("About", nullptr, about),
                ToolbarEntry::action("Check for updates", nullptr, check_for_updates),
            }),
    };
}

Element view_root(const webui::NodeRef& main_ref) {
    return Element::html("main").class_name("container").ref(main_ref);
}

// The title bar comes first: the period selector it holds provides the active period that the
// dashboard reads while it is built.
View main_view(const webui::NodeRef& main_ref, const DynamicTitle& title) {
    Element root = view_root(main_ref);
    root.child(View(toolbar::Toolbar({
        .content = ToolbarContent(main_menus(), title.read_only()),
        .contributions = Periods,
        .icon = "assets/icon.png",
    })));
    root.child(HoursDashdoard());
    return View(root);
}

// The About and Preferences windows: a fixed title, no menus, the inverted scheme.
View auxiliary_view(const webui::NodeRef& main_ref, const char* title,
                    const std::function<View()>& content) {
    Element root = view_root(main_ref);
    root.child(View(toolbar::Toolbar({
        .content = ToolbarContent({}, webui::Signal<std::string>(title).read_only()),
        .contributions = [] { return View(); },
        .invert = true,
    })));
    root.child(content());
    return View(root);
}

}  // namespace

View App() {
    // Shortcuts listen on the document once the view's main element exists.
    webui::NodeRef main_ref;
    webui::Shortcuts shortcuts = webui::Shortcuts::provide(main_ref, {"*"});

    webui::Signal<page_state::DirtyFlag> flag{page_state::DirtyFlag::saved()};
    webui::provide_context(page_state::DirtyFlagContext{flag});
    DynamicTitle title(flag.read_only());

    webui::Signal<page_state::WorkspaceValid> valid{page_state::WorkspaceValid::Pending};
    webui::provide_context(page_state::WorkspaceValidContext{valid.read_only()});
    start_workspace_check(title.base(), valid);

    // Bound in every window; where there is no entry list, save does nothing.
    shortcuts.bind("controlleft+keys", "*", save);

    if (page_client::current_window_is("main")) {
        return main_view(main_ref, title);
    }
    if (page_client::current_window_is("about")) {
        return auxiliary_view(main_ref, "About", About);
    }
    if (page_client::current_window_is("preferences")) {
        return auxiliary_view(main_ref, "Preferences", Preferences);
    }
    return View();
}

// The dashboard provides the entry list on the owner of App, so the File menu and the shortcut,
// whose actions run under that owner, find it.
void save() {
    std::optional<page_state::EntryListContext> list =
        webui::find_context<page_state::EntryListContext>();
    if (!list) {
        return;
    }
    webui::spawn_local([list = *list] {
        core::Period period =
            webui::use_context<page_state::ActivePeriodContext>("expected active period signal")
                .period.get_untracked();
        webui::Signal<page_state::DirtyFlag> flag =
            webui::use_context<page_state::DirtyFlagContext>("should be here").flag;
        // While the active period's read is under way the rows shown are another period's, or
        // about to be replaced: there is nothing of it to save.
        if (list.period.get_untracked() != std::optional<core::Period>(period)) {
            return;
        }
        page_client::WriteArgs args{std::move(period), {}};
        for (const webui::Signal<core::TaskEntry>& entry : list.entries.get_untracked()) {
            args.entries.push_back(entry.get_untracked());
        }
        // The answer clears the flag only if no edit came after the entries were taken.
        std::uint64_t const carried = flag.get_untracked().edits;
        page_client::invoke(
            "write_hours", page_client::to_json(args), [flag, carried](const Json&) {
                flag.update([carried](page_state::DirtyFlag& f) { f.save(carried); });
            });
    });
}

void preferences() {
    call_and_forget("show_preferences");
}

void about() {
    call_and_forget("show_about");
}

void check_for_updates() {
    call_and_forget("install_update");
}

void exit_window() {
    page_client::get_current_window().close();
}

}  // namespace tembra::ui
