#include "entry.hpp"

#include "date_text.hpp"
#include "spent_text.hpp"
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

    return View(
        Element::html("div")
            .class_name("entries-row")
            .child(View(Element::html("input")
                            .class_name("date")
                            .attr("type", "datetime-local")
                            .attr("value", core::format_date_input(initial.date))
                            .on("input", edit([](core::TaskEntry& value, std::string const& text) {
                                    value.date = read_date_input(text, value.date);
                                }))))
            .child(View(Element::html("input")
                            .class_name("spent")
                            .attr("type", "number")
                            .attr("min", "1")
                            .attr("max", "65535")
                            .attr("value", std::to_string(initial.spent))
                            .on("input", edit([](core::TaskEntry& value, std::string const& text) {
                                    value.spent = read_spent(text);
                                }))
                            // Text that reads as another number (70000, 2.5, -3) stays while it is
                            // typed; once the field is left it shows the hours that are stored.
                            .on("blur",
                                [entry](val const& event) {
                                    event["target"].set(
                                        "value", std::to_string(entry.get_untracked().spent));
                                })))
            .child(View(Element::html("input")
                            .class_name("task")
                            .attr("type", "text")
                            .attr("value", initial.label)
                            .on("input", edit([](core::TaskEntry& value, std::string const& text) {
                                    value.label = text;
                                }))))
            .child(View(Element::html("input")
                            .class_name("bin")
                            .attr("type", "text")
                            .attr("value", initial.bin)
                            .on("input", edit([](core::TaskEntry& value, std::string const& text) {
                                    value.bin = text;
                                }))))
            .child(View(Element::html("button")
                            .style("margin-right", "1em")
                            .on("click",
                                [entries, entry, dirty](val const&) {
                                    entries.update(
                                        [&](EntryCells& cells) { std::erase(cells, entry); });
                                    dirty.update(
                                        [](page_state::DirtyFlag& flag) { flag.make_dirty(); });
                                })
                            .child(View(Element::html("img")
                                            .attr("src", "assets/mdi_cancel-bold.svg")
                                            .attr("alt", "remove"))))));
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
