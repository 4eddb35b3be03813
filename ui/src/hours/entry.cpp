#include "entry.hpp"

#include "entry_fields.hpp"
#include "tembra/page_state/contexts.hpp"
#include "tembra/webui/context.hpp"

#include <algorithm>
#include <string>

namespace tembra::ui {

using emscripten::val;
using webui::Element;
using webui::View;

namespace {

Element title_cell(std::string_view classes, std::string_view title) {
    return Element::html("input").class_name(classes).attr("disabled", "").attr("value", title);
}

}  // namespace

View HoursEntry(webui::Signal<EntryCells> entries, EntryCell entry) {
    webui::Signal<page_state::DirtyFlag> const dirty =
        webui::use_context<page_state::DirtyFlagContext>("should be here").flag;
    core::TaskEntry const initial = entry.get_untracked();

    // Each handler writes the cell first, then the flag, so the summary and the title follow.
    auto edit = [entry, dirty](auto change) {
        return [entry, dirty, change](val const& event) {
            std::string const text = webui::event_target_value(event);
            entry.update([&](core::TaskEntry& value) { change(value, text); });
            dirty.update([](page_state::DirtyFlag& flag) { flag.make_dirty(); });
        };
    };

    Element row = Element::html("div");
    row.class_name("entries-row");
    for (const EntryField& field : ENTRY_FIELDS) {
        Element input = field_input(field);
        input.attr("value", field.show(initial)).on("input", edit(field.apply));
        if (field.may_differ_from_stored) {
            // What was typed stays while it is typed; once the field is left it shows what is
            // stored.
            input.on("blur", [entry, show = field.show](val const& event) {
                event["target"].set("value", show(entry.get_untracked()));
            });
        }
        row.child(View(input));
    }
    row.child(View(Element::html("button")
                       .style("margin-right", "1em")
                       .on("click",
                           [entries, entry, dirty](val const&) {
                               entries.update([&](EntryCells& cells) { std::erase(cells, entry); });
                               dirty.update([](page_state::DirtyFlag& flag) { flag.make_dirty(); });
                           })
                       .child(View(Element::html("img")
                                       .attr("src", "assets/mdi_cancel-bold.svg")
                                       .attr("alt", "remove")))));
    return View(row);
}

View TitleEntry() {
    return View(Element::html("div")
                    .class_name("entries-row title-row")
                    .child(View(title_cell("date dashboard-title", "Date")))
                    .child(View(title_cell("spent dashboard-title", "Spent")))
                    .child(View(title_cell("task dashboard-title", "Task")))
                    .child(View(title_cell("bin dashboard-title", "Bin"))));
}

}  // namespace tembra::ui
