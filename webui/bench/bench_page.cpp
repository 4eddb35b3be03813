// The benchmark page's module: a keyed list of entry-like rows, four inputs each, built from one
// cell per row. rows_bench.js drives it (mount, replace all, swap two, change one, remove one) side
// by side with plain_rows.js, which builds the same rows by hand.

#include <emscripten/bind.h>

#include <string>
#include <utility>
#include <vector>

#include "tembra/webui/dom.hpp"

using namespace tembra::webui;

namespace {

struct RowData {
    int id = 0;
    std::string date;
    std::string spent;
    std::string label;
    std::string bin;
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

Element field(const Signal<RowData>& row, const char* css_class, std::string_view type,
              std::string RowData::*member) {
    return Element::html("input")
        .class_name(css_class)
        .attr("type", type)
        // Through a memo of the field: a change of one field writes only that input.
        .prop("value", [value = create_memo([row, member] {
                            return row.with([&](const RowData& data) { return data.*member; });
                        })] { return value.get(); })
        .on("input", [row, member](const val& event) {
            std::string text = event_target_value(event);
            row.update([&](RowData& data) { data.*member = std::move(text); });
        });
}

View row_view(const Signal<RowData>& row) {
    return View(Element::html("div")
                    .class_name("entries-row")
                    .child(field(row, "date", bench().date_type, &RowData::date))
                    .child(field(row, "spent", "number", &RowData::spent))
                    .child(field(row, "task", "text", &RowData::label))
                    .child(field(row, "bin", "text", &RowData::bin)));
}

View table() {
    // Keys are read untracked, as the hours dashboard does: an edit never changes a row's key.
    return View(Element::html("div")
                    .attr("id", "tembra-rows")
                    .child(for_each(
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
        rows.emplace_back(RowData{id, "2024-03-05T14:07", std::to_string(id % 8 + 1),
                                  "task " + std::to_string(id), "bin " + std::to_string(id % 7)});
    }
    bench().rows.set(std::move(rows));
}

void swap_rows(int a, int b) {
    bench().rows.update([&](Rows& rows) {
        std::swap(rows[static_cast<std::size_t>(a)], rows[static_cast<std::size_t>(b)]);
    });
}

void change_row(int index, std::string label) {
    Signal<RowData> row = bench().rows.get_untracked()[static_cast<std::size_t>(index)];
    row.update([&](RowData& data) { data.label = std::move(label); });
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
