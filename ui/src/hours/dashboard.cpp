#include "dashboard.hpp"

#include "draft.hpp"
#include "entry.hpp"
#include "entry_index.hpp"
#include "summary.hpp"
#include "tembra/page_client/command.hpp"
#include "tembra/page_client/command_args.hpp"
#include "tembra/page_state/contexts.hpp"
#include "tembra/webui/context.hpp"
#include "tembra/webui/resource.hpp"
#include "tembra/webui/scroll_container.hpp"

#include <algorithm>
#include <limits>
#include <memory>

namespace tembra::ui {

using core::TaskEntry;
using emscripten::val;
using webui::Element;
using webui::Signal;
using webui::View;

namespace {

std::optional<std::uint16_t> greatest_index(EntryCells const& cells) {
    std::optional<std::uint16_t> greatest;
    for (EntryCell const& cell : cells) {
        std::uint16_t const index = cell.get_untracked().index;
        greatest = std::max(greatest.value_or(index), index);
    }
    return greatest;
}

TaskEntry fresh_draft(std::uint16_t index) {
    TaskEntry draft = TaskEntry::make_default();
    draft.index = index;
    return draft;
}

View placeholder(std::string_view text) {
    return View(Element::html("p").text(text));
}

}  // namespace

View HoursDashdoard() {
    Signal<page_state::DirtyFlag> const dirty =
        webui::use_context<page_state::DirtyFlagContext>("should be here").flag;
    webui::ReadSignal<core::Period> const active =
        webui::use_context<page_state::ActivePeriodContext>("expected active period signal").period;

    Signal<EntryCells> entries{{}};
    Signal<TaskEntry> draft{TaskEntry::make_default()};
    webui::provide_context(page_state::EntryListContext{entries.read_only()});

    // Completed reads so far: part of each row's key, so that a read rebuilds every row on the
    // cells it brought (indices start at 0 again in every period).
    auto const reads = std::make_shared<std::int64_t>(0);

    // A completed read replaces the list and the draft whole, discarding unsaved edits.
    auto const hours = webui::create_resource(
        [active] { return active.get(); },
        [entries, draft, reads](core::Period const& period, webui::Resolve<webui::Unit> resolve) {
            page_client::invoke_for_entries(
                "read_hours", page_client::to_json(page_client::ReadArgs{period}),
                [=](Result<std::vector<TaskEntry>, std::string> read) {
                    if (!read) {
                        page_client::report_conversion_error("read_hours", read.error());
                        return;
                    }
                    EntryCells cells;
                    cells.reserve(read.value().size());
                    for (TaskEntry& entry : read.value())
                        cells.emplace_back(std::move(entry));
                    // Past 65535 entries no add can happen (see add), whatever the draft's index.
                    std::uint16_t const index =
                        next_entry_index(cells.size(), greatest_index(cells))
                            .value_or(std::numeric_limits<std::uint16_t>::max());
                    ++*reads;
                    webui::batch([&] {
                        entries.set(std::move(cells));
                        draft.set(fresh_draft(index));
                        resolve(webui::Unit{});
                    });
                });
        });

    auto available = [active] {
        return active.with([](core::Period const& period) { return period != core::Period{}; });
    };

    // Rather than wrap, the add does nothing once the next draft's index would not fit 16 bits.
    auto add = [entries, draft, dirty] {
        TaskEntry added = draft.get_untracked();
        EntryCells const& cells = entries.get_untracked();
        std::optional<std::uint16_t> greatest = greatest_index(cells);
        greatest = std::max(greatest.value_or(added.index), added.index);
        std::optional<std::uint16_t> const next = next_entry_index(cells.size() + 1, greatest);
        if (!next)
            return;
        webui::batch([&] {
            entries.update([&](EntryCells& list) { list.emplace_back(std::move(added)); });
            draft.set(fresh_draft(*next));
            dirty.update([](page_state::DirtyFlag& flag) { flag.make_dirty(); });
        });
    };

    auto rows = [entries, reads] {
        return View(Element::html("div").child(webui::for_each_cell(
            entries,
            // Unique within one read's list: adds take indices above every one in it. Untracked: no
            // edit changes a row's index, and tracking every cell would re-run the list's diff on
            // each keystroke in any row.
            [reads](EntryCell const& cell) {
                return webui::ListKey{(*reads << 16) | cell.get_untracked().index};
            },
            [entries](EntryCell const& cell) { return HoursEntry(entries, cell); })));
    };

    Element table = Element::html("div").class_name("dashboard-table");
    table.child(
        View(webui::scroll_container("height: 92vh;")
                 .child(TitleEntry())
                 .child(webui::show(
                     [hours] { return hours.loaded(); }, rows,
                     [] { return View(Element::html("div").child(placeholder("Loading ..."))); }))
                 .child(DraftEntry(draft, available, add))));

    Element summary = Element::html("div").class_name("dashboard-summary");
    summary.child(webui::show([hours] { return hours.loaded(); },
                              [entries] { return Summary(entries.read_only()); },
                              [] { return placeholder("Nothing to summarize yet"); }));

    return View(
        Element::html("div").class_name("dashboard-row").child(View(table)).child(View(summary)));
}

}  // namespace tembra::ui
