#include "entry.hpp"

#include "entry_fields.hpp"
#include "tembra/page_state/contexts.hpp"
#include "tembra/webui/context.hpp"
#include "tembra/webui/template.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace tembra::ui {

using emscripten::val;
using webui::Element;
using webui::View;

namespace {

Element title_cell(std::string_view classes, std::string_view title) {
    return Element::html("input").class_name(classes).attr("disabled", "").attr("value", title);
}

// The row's structure, copied for every entry: the four inputs, each with its value and
// listeners, and the remove button.
struct EntryRow {
    webui::Template shape{"div"};
    std::array<webui::AttributeHole, ENTRY_FIELDS.size()> value;
    std::array<webui::ListenerHole, ENTRY_FIELDS.size()> input;
    // For the fields that may differ from what is stored.
    std::array<std::optional<webui::ListenerHole>, ENTRY_FIELDS.size()> blur;
    webui::ListenerHole remove;

    EntryRow() {
        webui::Template::Part row = shape.root().class_name("entries-row");
        for (std::size_t i = 0; i < ENTRY_FIELDS.size(); ++i) {
            webui::Template::Part field = field_input(row, ENTRY_FIELDS[i]);
            value[i] = field.attr_hole("value");
            input[i] = field.listener_hole("input");
            if (ENTRY_FIELDS[i].may_differ_from_stored) {
                blur[i] = field.listener_hole("blur");
            }
        }
        webui::Template::Part button = row.child("button").style("margin-right", "1em");
        remove = button.listener_hole("click");
        button.child("img").attr("src", "assets/mdi_cancel-bold.svg").attr("alt", "remove");
    }
};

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

    static EntryRow const shape;
    webui::TemplateCopy row = shape.shape.copy();
    for (std::size_t i = 0; i < ENTRY_FIELDS.size(); ++i) {
        EntryField const& field = ENTRY_FIELDS[i];
        row.attr(shape.value[i], field.show(initial)).on(shape.input[i], edit(field.apply));
        if (shape.blur[i]) {
            // What was typed stays while it is typed; once the field is left it shows what is
            // stored.
            row.on(*shape.blur[i], [entry, show = field.show](val const& event) {
                event["target"].set("value", show(entry.get_untracked()));
            });
        }
    }
    row.on(shape.remove, [entries, entry, dirty](val const&) {
        entries.update([&](EntryCells& cells) { std::erase(cells, entry); });
        dirty.update([](page_state::DirtyFlag& flag) { flag.make_dirty(); });
    });
    return View(row.element());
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
