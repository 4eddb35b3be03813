#include "draft.hpp"

#include "entry_fields.hpp"
#include "tembra/webui/context.hpp"
#include "tembra/webui/shortcuts.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace tembra::ui {

using emscripten::val;
using webui::Element;
using webui::View;

namespace {

View draft_row(EntryCell entry, webui::NodeRef const& enter_inputs,
               std::function<void()> const& add, std::function<bool()> const& full) {
    // Unlike the entry rows, the inputs follow the draft, so a fresh draft shows at once.
    auto edit = [entry](auto change) {
        return [entry, change](val const& event) {
            std::string const text = webui::event_target_value(event);
            entry.update([&](core::TaskEntry& value) { change(value, text); });
        };
    };

    Element row = Element::html("div");
    row.class_name("entries-row draft-row");
    for (const EntryField& field : ENTRY_FIELDS) {
        Element input = field_input(field);
        if (!field.placeholder.empty()) {
            input.attr("placeholder", field.placeholder);
        }
        if (is_spent(field)) {
            input.attr("id", "draft-spent");
        }
        input
            .prop("value", std::function<std::string()>(
                               [entry, show = field.show] { return entry.with(show); }))
            .on("input", edit(field.apply));
        // Enter adds the draft from every input but the date's.
        if (field.class_name != "date") {
            input.ref(enter_inputs);
        }
        row.child(View(input));
    }
    row.child(View(
        Element::html("button")
            .prop("disabled", full)
            .attr("title", std::function<std::optional<std::string>()>(
                               [full]() -> std::optional<std::string> {
                                   if (!full())
                                       return std::nullopt;
                                   return "The period is full: it takes no more entries";
                               }))
            .on("click", [add](val const&) { add(); })
            .child(View(
                Element::html("img").attr("src", "assets/mdi_add-bold.svg").attr("alt", "add")))));
    return View(row);
}

}  // namespace

View DraftEntry(EntryCell entry, std::function<bool()> available, std::function<void()> add,
                std::function<bool()> full) {
    auto index_of = [](core::TaskEntry const& value) { return value.index; };
    webui::Signal<std::uint16_t> last_draft_index{entry.get_untracked().index};

    // Enter in the spent, task and bin inputs (each registers itself while the row is built).
    webui::NodeRef enter_inputs;
    webui::use_context<webui::Shortcuts>("expected keyboard shortcuts")
        .bind(enter_inputs, "enter", "*", add);

    // Also runs on every draft edit; only a new index moves the focus. The index of the last focus
    // is read untracked: this effect alone writes it, so its change needs no second run.
    webui::create_effect([entry, last_draft_index, index_of] {
        std::uint16_t const index = entry.with(index_of);
        if (index == last_draft_index.get_untracked())
            return;
        val const spent = webui::document().call<val>("getElementById", std::string("draft-spent"));
        if (!spent.isNull())
            spent.call<void>("focus");
        last_draft_index.set(index);
    });

    return webui::show(
        std::move(available),
        [entry, enter_inputs, add, full] { return draft_row(entry, enter_inputs, add, full); },
        [] {
            return View(Element::html("p").text("Period has to be created to add hours record"));
        });
}

}  // namespace tembra::ui
