// The benchmark page: a keyed list of entry-like rows, four inputs each, built from one cell per
// row; bench.js mounts it and changes one row's value.

#include <emscripten/bind.h>

#include <string>
#include <vector>

#include "tembra/webui/dom.hpp"

using namespace tembra::webui;

namespace {

struct RowData {
    int index = 0;
    std::string date;
    std::string spent;
    std::string label;
    std::string bin;
};

struct Bench {
    Signal<std::vector<Signal<RowData>>> rows{{}};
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
        .prop("value", [row, member] { return row.get().*member; })
        .on("input", [row, member](const val& event) {
            std::string text = event["target"]["value"].as<std::string>();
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
    return View(Element::html("div")
                    .attr("id", "table")
                    .child(for_each([] { return bench().rows.get(); },
                                    [](const Signal<RowData>& row) {
                                        return ListKey{std::int64_t{row.get().index}};
                                    },
                                    [](const Signal<RowData>& row) { return row_view(row); })));
}

// Chromium's datetime-local inputs are far costlier to create and lay out than text inputs; the
// benchmark measures both.
void mount_table(std::string date_type) {
    bench().date_type = std::move(date_type);
    bench().root = mount(document()["body"], table);
}

void set_rows(int count) {
    std::vector<Signal<RowData>> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        rows.emplace_back(RowData{i, "2024-03-05T14:07", std::to_string(i % 8 + 1),
                                  "task " + std::to_string(i), "bin " + std::to_string(i % 7)});
    }
    bench().rows.set(std::move(rows));
}

void change_row(int index, std::string label) {
    Signal<RowData> row = bench().rows.get_untracked()[static_cast<std::size_t>(index)];
    row.update([&](RowData& data) { data.label = std::move(label); });
}

}  // namespace

EMSCRIPTEN_BINDINGS(webui_bench_page) {
    emscripten::function("mount_table", &mount_table);
    emscripten::function("set_rows", &set_rows);
    emscripten::function("change_row", &change_row);
}

int main() {
    return 0;
}
