/*
 * Builds the Preferences page: one editor for each listed preference, each bound to its own string
 * cell, and the Apply, Apply and close, and Cancel buttons. The cells live in a PreferenceValues
 * map keyed by preference. A LoadGate counts one load per preference and holds the Apply actions
 * back until every editor has reported its stored value. Saving copies the map into a shared
 * vector and sends write_raw_value for one entry at a time, each from the previous reply. After
 * the last write, a restart is requested when any written preference requires one, and then the
 * completion action runs.
 */
#include "tembra_preferences/preferences.hpp"

#include <emscripten/val.h>

#include <memory>
#include <utility>
#include <vector>

#include "tembra/page_client/command_args.hpp"
#include "tembra/page_client/window.hpp"
#include "tembra/preferences/default_preference_editor.hpp"
#include "tembra/webui/fatal.hpp"
#include "tembra/webui/scroll_container.hpp"
#include "tembra/webui/task.hpp"
#include "tembra_preferences/load_gate.hpp"

namespace tembra::ui {

using emscripten::val;
using preferences::DefaultPreferenceEditor;
using preferences::Preference;
using webui::Element;
using webui::View;

namespace {

using Entries = std::vector<std::pair<Preference, webui::Signal<std::string>>>;

// Writes entries[next...] one after another, each sent only once the previous one has answered.
void save_from(std::shared_ptr<const Entries> entries, std::size_t next, RestartNeeded restart,
               std::function<void(RestartNeeded)> on_saved) {
    // This is also the first call for an empty map: on_saved then runs at once with No.
    if (next == entries->size()) {
        on_saved(restart);
        return;
    }
    const auto& [preference, cell] = (*entries)[next];
    // The flag is passed on to each later call, so once an entry sets Yes it stays Yes to the end.
    if (preference.requires_restart) {
        restart = RestartNeeded::Yes;
    }
    // The cell is read when its own write is sent, not when saving started, so an edit made to a
    // later cell during the chain is still written.
    apply_preference(preference, cell.get_untracked(),
                     [entries, next, restart, on_saved = std::move(on_saved)](const Json&) {
                         save_from(entries, next + 1, restart, on_saved);
                     });
}

// The apply task: save, then the restart question when a written preference asks for it.
// then_done runs after the question was answered, or after the writes when there was none.
void save_and_restart(const PreferenceValues& values, std::function<void()> then_done) {
    // then_done runs on one of two paths: directly when no restart is needed, or after the restart
    // command has answered.
    webui::spawn_local([values, then_done = std::move(then_done)] {
        save_preferences(values, [then_done](RestartNeeded restart) {
            if (restart == RestartNeeded::No) {
                then_done();
                return;
            }
            page_client::invoke("restart", [then_done](const Json&) { then_done(); });
        });
    });
}

View editors(const webui::ReadSignal<std::vector<Preference>>& list,
             const webui::ReadSignal<PreferenceValues>& values, const LoadGate& loads) {
    // The list is keyed by identifier and read with the tracking get; each editor looks up its
    // cell once, untracked.
    return webui::for_each([list] { return list.get(); },
                           [](const Preference& preference) {
                               return webui::ListKey{std::string(preference.identifier)};
                           },
                           [values, loads](const Preference& preference) {
                               PreferenceValues cells = values.get_untracked();
                               auto found = cells.find(preference);
                               // Preferences creates a cell for every preference in the list it
                               // builds, so a missing cell stops the page through fatal_error.
                               if (found == cells.end()) {
                                   webui::fatal_error("no value cell for preference " +
                                                      std::string(preference.identifier));
                               }
                               return DefaultPreferenceEditor({
                                   .preference = preference,
                                   .signal = found->second,
                                   .on_loaded = [loads] { loads.loaded(); },
                               });
                           });
}

Element button(std::string_view text, std::function<void()> on_click) {
    return Element::html("button").text(text).on(
        "click", [on_click = std::move(on_click)](const val&) { on_click(); });
}

}  // namespace

void save_preferences(const PreferenceValues& values, std::function<void(RestartNeeded)> on_saved) {
    // The const vector is shared by every pending reply callback and stays alive until the last
    // one has run; writes follow the map's iteration order.
    auto entries = std::make_shared<const Entries>(values.begin(), values.end());
    save_from(std::move(entries), 0, RestartNeeded::No, std::move(on_saved));
}

void apply_preference(const Preference& preference, const std::string& value,
                      page_client::ReplyCallback on_reply) {
    // Each write sends the identifier, the new value and the preference's default value.
    page_client::WritePreferenceArgs args{std::string(preference.identifier), value,
                                          std::string(preference.default_value)};
    page_client::invoke("write_raw_value", page_client::to_json(args), std::move(on_reply));
}

void apply(const PreferenceValues& values) {
    save_and_restart(values, [] {});
}

void apply_and_close(const PreferenceValues& values) {
    save_and_restart(values, [] { page_client::get_current_window().close(); });
}

View Preferences() {
    // The page lists exactly two preferences, and this list never changes afterwards.
    const webui::ReadSignal<std::vector<Preference>> list =
        webui::Signal<std::vector<Preference>>(
            {preferences::TASK_PREFIX, preferences::WORKSPACE_LOCATION})
            .read_only();
    // Every cell starts as the empty text until its editor loads the stored value.
    PreferenceValues cells;
    for (const Preference& preference : list.get_untracked()) {
        cells.emplace(preference, webui::Signal<std::string>(std::string()));
    }
    const webui::ReadSignal<PreferenceValues> values =
        webui::Signal<PreferenceValues>(std::move(cells)).read_only();

    // Every listed preference's editor loads its stored value once; until all have arrived, a
    // click on Apply waits for them instead of writing the empty starting texts.
    const LoadGate loads(list.get_untracked().size());

    Element container = Element::html("div").class_name("preferences_container");
    container.child(
        View(webui::scroll_container("border-top: 1px solid #E0E0E0; margin-left: -0.2em; "
                                     "padding-top: 0.4em;")
                 .child(editors(list, values, loads))));
    container.child(View(
        Element::html("div")
            .class_name("preferences_buttons")
            .child(View(button("Apply",
                               [values, loads] {
                                   // The values are read when the gate opens, not at the click;
                                   // clicks made before all loads arrive each queue an apply, and
                                   // all of them run in turn after the last load.
                                   loads.after_loads([values] { apply(values.get_untracked()); });
                               })))
            .child(View(button("Apply and close",
                               [values, loads] {
                                   loads.after_loads(
                                       [values] { apply_and_close(values.get_untracked()); });
                               })))
            .child(View(button("Cancel", [] { page_client::get_current_window().close(); })))));
    return View(container);
}

}  // namespace tembra::ui
