// The benchmark page's module: a keyed list of entry-like rows, four inputs each, built from one
// cell per row whose fields are signals of their own, as reactive libraries' benchmark rows hold
// their label, so a change of one field writes only that input. rows_bench.js drives it (mount,
// replace all, swap two, change one, remove one) side by side with plain_rows.js, which builds the
// same rows by hand.

#include <emscripten/bind.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "tembra/webui/dom.hpp"
#include "tembra/webui/template.hpp"

using namespace tembra::webui;

namespace {

using Field = Signal<std::string>;

struct RowData {
    int id = 0;
    Field date;
    Field spent;
    Field label;
    Field bin;
};

using Rows = std::vector<Signal<RowData>>;

struct Bench {
    Signal<Rows> rows{{}};
    std::string date_type = "datetime-local";
    Root root;
};

Bench& bench() {
    static Bench instance;
    return instance;
}

// The row's structure: four inputs, each with its value and listener.
struct RowShape {
    Template shape{"div"};
    std::array<PropertyHole, 4> value;
    std::array<ListenerHole, 4> input;

    explicit RowShape(std::string_view date_type) {
        Template::Part row = shape.root().class_name("entries-row");
        const std::array<std::pair<const char*, std::string_view>, 4> fields{
            {{"date", date_type}, {"spent", "number"}, {"task", "text"}, {"bin", "text"}}};
        for (std::size_t i = 0; i < fields.size(); ++i) {
            Template::Part field = row.child("input");
            field.class_name(fields[i].first).attr("type", fields[i].second);
            value[i] = field.prop_hole("value");
            input[i] = field.listener_hole("input");
        }
    }
};

View row_view(const Signal<RowData>& row) {
    // Made with the first row, after mount_table has set the date type.
    static const RowShape shape(bench().date_type);
    const RowData& data = row.get_untracked();
    TemplateCopy copy = shape.shape.copy();
    const std::array<const Field*, 4> fields{&data.date, &data.spent, &data.label, &data.bin};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        copy.prop(shape.value[i], [value = *fields[i]] { return value.get(); })
            .on(shape.input[i],
                [value = *fields[i]](const val& event) { value.set(event_target_value(event)); });
    }
    return View(copy.element());
}

View table() {
    // Keys are read untracked, as the hours dashboard does: an edit never changes a row's key.
    return View(Element::html("div")
                    .attr("id", "tembra-rows")
                    .child(for_each_cell(
                        bench().rows,
                        [](const Signal<RowData>& row) {
                            return ListKey{std::int64_t{row.get_untracked().id}};
                        },
                        [](const Signal<RowData>& row) { return row_view(row); })));
}

// Chromium's datetime-local inputs are far costlier to create and lay out than text inputs; the
// benchmark can measure both.
void mount_table(std::string date_type, val parent) {
    bench().date_type = std::move(date_type);
    bench().root = mount(parent, table);
}

// Replaces the rows by `count` new ones whose keys start at first_id.
void set_rows(int count, int first_id) {
    Rows rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        int id = first_id + i;
        rows.emplace_back(RowData{id, Field("2024-03-05T14:07"), Field(std::to_string(id % 8 + 1)),
                                  Field("task " + std::to_string(id)),
                                  Field("bin " + std::to_string(id % 7))});
    }
    bench().rows.set(std::move(rows));
}

void swap_rows(int a, int b) {
    bench().rows.update([&](Rows& rows) {
        std::swap(rows[static_cast<std::size_t>(a)], rows[static_cast<std::size_t>(b)]);
    });
}

void change_row(int index, std::string label) {
    bench().rows.get_untracked()[static_cast<std::size_t>(index)].get_untracked().label.set(
        std::move(label));
}

void remove_row(int index) {
    bench().rows.update(
        [&](Rows& rows) { rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(index)); });
}

}  // namespace

EMSCRIPTEN_BINDINGS(webui_bench_page) {
    emscripten::function("mount_table", &mount_table);
    emscripten::function("set_rows", &set_rows);
    emscripten::function("swap_rows", &swap_rows);
    emscripten::function("change_row", &change_row);
    emscripten::function("remove_row", &remove_row);
}

int main() {
    return 0;
}
