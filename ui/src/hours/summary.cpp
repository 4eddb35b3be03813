#include "summary.hpp"

#include "tembra/core/clipboard_report.hpp"
#include "tembra/page_client/command.hpp"
#include "tembra/page_client/command_args.hpp"
#include "tembra/webui/task.hpp"

#include <memory>
#include <string>

namespace tembra::ui {

using emscripten::val;
using webui::Element;
using webui::View;

namespace {

struct BinLine {
    std::string bin;
    std::uint64_t sum;
};

View bin_line(BinLine const& line) {
    return View(Element::html("div")
                    .class_name("hours-summary")
                    .child(View(Element::html("b").style("margin-right", "1em").text(line.bin)))
                    .text(std::to_string(line.sum)));
}

// The report is built before the first wait, so edits made while the command is on its way do
// not change what reaches the clipboard.
void export_to_clipboard(webui::ReadSignal<EntryCells> const& entries) {
    webui::spawn_local([entries] {
        std::string report =
            core::clipboard_report(report_grouping(group_by_bin(entries.get_untracked())));
        page_client::invoke(
            "export_to_clipboard",
            page_client::to_json(page_client::ExportToClipboardArgs{std::move(report)}),
            [](Json const&) {});
    });
}

}  // namespace

View Enumeration(std::function<Grouping()> summary) {
    // One grouping for the lines and the total. It equals the last one while no cell changes bin,
    // so an edit of hours re-runs only what reads the hours (the sums read the cells themselves).
    webui::ReadSignal<Grouping> const grouping = webui::create_memo(std::move(summary));
    // A line is keyed by its bin and its sum: a changed sum builds the line again.
    auto lines = [grouping] {
        return grouping.with([](Grouping const& bins) {
            std::vector<BinLine> result;
            for (std::string const& bin : keys(bins))
                result.push_back({bin, sum(bin, bins)});
            return result;
        });
    };
    View view = webui::for_each(
        lines,
        [](BinLine const& line) {
            return webui::ListKey{std::to_string(line.sum) + ":" + line.bin};
        },
        bin_line);
    view.add(View(Element::html("hr").style("width", "100%")));
    view.add(View(Element::html("div")
                      .class_name("hours-summary")
                      .text("TOTAL")
                      .child(View(Element::html("b")
                                      .style("margin-left", "1em")
                                      .text(std::function<std::string()>([grouping] {
                                          return std::to_string(grouping.with(
                                              [](Grouping const& bins) { return total(bins); }));
                                      }))))));
    return view;
}

View Summary(webui::ReadSignal<EntryCells> entries) {
    View view(Element::html("h3").text("Summary"));
    view.add(Enumeration([entries] { return group_by_bin(entries.get()); }));
    view.add(
        View(Element::html("button").text("Export to clipboard").on("click", [entries](val const&) {
            export_to_clipboard(entries);
        })));
    return view;
}

}  // namespace tembra::ui
