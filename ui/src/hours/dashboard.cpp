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
    // Whose rows the list holds: the save sends them to that period only.
    Signal<std::optional<core::Period>> entries_of{std::nullopt};
    webui::provide_context(
        page_state::EntryListContext{entries.read_only(), entries_of.read_only()});

    // Completed reads so far: part of each row's key, so that a read rebuilds every row on the
    // cells it brought (indices start at 0 again in every period).
    auto const reads = std::make_shared<std::int64_t>(0);
    // Reads started so far: only the latest one's rows are those of the active period.
    auto const started = std::make_shared<std::int64_t>(0);

    // A completed read replaces the list and the draft whole, discarding unsaved edits.
    auto const hours = webui::create_resource(
        [active] { return active.get(); },
        [entries, draft, entries_of, reads, started](core::Period const& period,
                                                     webui::Resolve<webui::Unit> resolve) {
            entries_of.set(std::nullopt);
            std::int64_t const read_number = ++*started;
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
                    // With the last index taken the draft keeps it, and the period counts as full.
                    std::uint16_t const index =
                        next_entry_index(cells.size(), greatest_index(cells))
                            .value_or(std::numeric_limits<std::uint16_t>::max());
                    ++*reads;
                    webui::batch([&] {
                        entries.set(std::move(cells));
                        draft.set(fresh_draft(index));
                        if (read_number == *started)
                            entries_of.set(period);
                        resolve(webui::Unit{});
                    });
                });
        });

    auto available = [active] {
        return active.with([](core::Period const& period) { return period != core::Period{}; });
    };

    // Rows are only read here, never their indices tracked: no edit changes an index.
    webui::ReadSignal<std::optional<std::uint16_t>> const greatest =
        webui::create_memo([entries] { return greatest_index(entries.get()); });
    // Every draft gets an index above all rows; once the last index is taken it cannot.
    auto full = [greatest, draft] {
        std::optional<std::uint16_t> const above = greatest.get();
        return above && draft.with([](TaskEntry const& d) { return d.index; }) <= *above;
    };

    // A full period takes nothing and keeps the draft as typed.
    auto add = [entries, draft, dirty, full] {
        if (full())
            return;
        TaskEntry added = draft.get_untracked();
        std::uint16_t const next =
            next_entry_index(entries.get_untracked().size() + 1, added.index).value_or(added.index);
        webui::batch([&] {
            entries.update([&](EntryCells& list) { list.emplace_back(std::move(added)); });
            draft.set(fresh_draft(next));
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
                 .child(DraftEntry(draft, available, add, full))));

    Element summary = Element::html("div").class_name("dashboard-summary");
    summary.child(webui::show([hours] { return hours.loaded(); },
                              [entries] { return Summary(entries.read_only()); },
                              [] { return placeholder("Nothing to summarize yet"); }));

    return View(
        Element::html("div").class_name("dashboard-row").child(View(table)).child(View(summary)));
}

}  // namespace tembra::ui
