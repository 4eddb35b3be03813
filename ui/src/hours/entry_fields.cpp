/*
 * Defines the four column fields shared by the entry rows and the draft row. Each field pairs how
 * its input shows an entry with how typed text writes back into it. Inputs are built either as
 * live elements or as template parts, through one shared setup, so both kinds of row get the same
 * class, type and limits.
 */
#include "entry_fields.hpp"

#include "date_text.hpp"
#include "spent_text.hpp"

namespace tembra::ui {

// The array order is the column order of both rows. Only date and spent set
// may_differ_from_stored, because their readers fall back on bad text (the previous date, zero
// hours) instead of storing what was typed.
const std::array<EntryField, 4> ENTRY_FIELDS{{
    {"date", "datetime-local", "",
     [](const core::TaskEntry& entry) { return core::format_date_input(entry.date); },
     [](core::TaskEntry& entry, const std::string& text) {
         entry.date = read_date_input(text, entry.date);
     },
     true},
    {"spent", "number", "Hours spent",
     [](const core::TaskEntry& entry) { return std::to_string(entry.spent); },
     [](core::TaskEntry& entry, const std::string& text) { entry.spent = read_spent(text); }, true},
    {"task", "text", "Task name", [](const core::TaskEntry& entry) { return entry.label; },
     [](core::TaskEntry& entry, const std::string& text) { entry.label = text; }, false},
    {"bin", "text", "Bin", [](const core::TaskEntry& entry) { return entry.bin; },
     [](core::TaskEntry& entry, const std::string& text) { entry.bin = text; }, false},
}};

namespace {

template <typename Input>
void give_field(Input& input, const EntryField& field) {
    // A template over Element and Template::Part, since both offer the same chained class_name and
    // attr calls.
    input.class_name(field.class_name).attr("type", field.type);
    if (is_spent(field)) {
        // These bounds only guide the browser's stepper and validity; read_spent still parses any
        // text and yields 0 outside the uint16_t range.
        input.attr("min", "1").attr("max", "65535");
    }
}

}  // namespace

webui::Element field_input(const EntryField& field) {
    webui::Element input = webui::Element::html("input");
    give_field(input, field);
    return input;
}

webui::Template::Part field_input(webui::Template::Part& row, const EntryField& field) {
    webui::Template::Part input = row.child("input");
    give_field(input, field);
    return input;
}

}  // namespace tembra::ui
