#pragma once

// The four inputs that an entry row and the draft row both show, in column order: what each shows
// of its entry and how a typed text changes the entry.

#include <array>
#include <string>
#include <string_view>

#include "tembra/core/task_entry.hpp"
#include "tembra/webui/dom.hpp"
#include "tembra/webui/template.hpp"

namespace tembra::ui {

struct EntryField {
    std::string_view class_name;   // also the column: "date", "spent", "task", "bin"
    std::string_view type;         // the input's type
    std::string_view placeholder;  // the draft row's hint; the entry rows show none
    std::string (*show)(const core::TaskEntry& entry);
    void (*apply)(core::TaskEntry& entry, const std::string& text);
    // Whether a typed text can leave the entry other than it reads (hours that do not read as a
    // number, an emptied date), so that the row shows the stored value again once it is left.
    bool may_differ_from_stored;
};

extern const std::array<EntryField, 4> ENTRY_FIELDS;

// The field's input with its class, type and limits; its value and handlers are the row's.
webui::Element field_input(const EntryField& field);
// The same, appended to a template's row.
webui::Template::Part field_input(webui::Template::Part& row, const EntryField& field);

inline bool is_spent(const EntryField& field) {
    return field.class_name == "spent";
}

}  // namespace tembra::ui
