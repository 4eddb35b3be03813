// read_hours from the page's call to the decoded entries, in the shell's real WebKitGTK window
// with the real command handler: a benchmark page (built by the web build into bench/) times the
// calls and reports the figures through a command of its own. Not run by ctest; run from a
// Release build under a display:
//   xvfb-run -a app/tembra_read_hours_page_bench <web build>/bench [runs]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tembra/app/invoke_handler.hpp"
#include "tembra/core/json.hpp"
#include "tembra/core/period_file.hpp"
#include "tembra/core/regular_file.hpp"
#include "tembra/manifest/grant_table.hpp"
#include "tembra/shell/gtk_engine.hpp"
#include "tembra/shell/page_scripts.hpp"

namespace {

using tembra::Json;

// Each size gets its own period file before the window opens, and the page script times the sizes
// in this order.
const std::vector<std::size_t> SIZES{2000, 65536};

// The benchmark's period of that many entries: "p2000".
std::string period_name(std::size_t size) {
    // Must match the page script's `'p' + size`, or read_hours would look for a period that was
    // never written.
    std::string name = std::to_string(size);
    name.insert(name.begin(), 'p');
    return name;
}

std::vector<tembra::core::TaskEntry> period_of(std::size_t count) {
    std::vector<tembra::core::TaskEntry> entries(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto& entry = entries[i];
        entry.index = static_cast<std::uint16_t>(i);
        entry.label = "Task number " + std::to_string(i);
        // Values run from 1 to 8, so no entry has zero hours.
        entry.spent = static_cast<std::uint16_t>(1 + i % 8);
        entry.bin = "Bin " + std::to_string(i % 12);
        // Entries are dated an hour apart, starting at a fixed instant.
        entry.date = tembra::core::DateTime::from_unix(1'704'067'200 + 3600 * std::int64_t(i), 0);
    }
    return entries;
}

// Waits for the page, then times every size `runs` times after one call to warm up, and reports.
std::string runner(int runs) {
    // The placeholders are filled in below. The script starts only on 'tembra-started' and closes
    // the window once the report is sent, which ends the engine's run.
    std::string script = R"js(
addEventListener('tembra-started', async () => {
  const report = {};
  for (const size of __SIZES__) {
    const period = 'p' + size;
    await window.readHoursTimed(period);
    const samples = [];
    for (let i = 0; i < __RUNS__; i++) {
      const { ms, count } = await window.readHoursTimed(period);
      if (count !== size) throw new Error(`read_hours of ${period} decoded ${count} entries`);
      samples.push(ms);
    }
    report[size] = samples;
  }
  await window.tembraHost.invoke('bench_report', __REPORT__);
  await window.tembraHost.window.close();
});
)js";
    auto put = [&](const std::string& name, const std::string& value) {
        // Only the first occurrence is replaced; each placeholder appears exactly once in the
        // script.
        script.replace(script.find(name), name.size(), value);
    };
    // The sizes as a JavaScript array literal, e.g. [2000,65536].
    put("__SIZES__", Json(SIZES).dump());
    put("__RUNS__", std::to_string(runs));
    // Inserted as script text, so the page evaluates it instead of sending the words.
    put("__REPORT__", "JSON.stringify({ report })");
    return script;
}

// The samples are a sorted copy. With an even count the upper middle is taken: 10 runs give index
// 5, the sixth smallest.
void print(std::size_t size, std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    double sum = 0;
    for (double s : samples)
        sum += s;
    std::printf(
        "read_hours, %6zu entries, page call to decoded reply (%zu runs): median %.1f ms, "
        "mean %.1f ms, min %.1f ms, max %.1f ms\n",
        size, samples.size(), samples[samples.size() / 2], sum / samples.size(), samples.front(),
        samples.back());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: " << argv[0] << " <web build>/bench [runs]\n";
        return 2;
    }
    const std::filesystem::path pages = argv[1];
    // Ten timed runs by default; text that is not a number gives 0 through atoi.
    const int runs = argc > 2 ? std::atoi(argv[2]) : 10;

    // The workspace is the default one of a temporary profile folder.
    char pattern[] = "/tmp/tembra-page-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::cerr << "no temporary folder\n";
        return 1;
    }
    const std::filesystem::path home = pattern;
    // The periods are written straight into the default workspace path inside this temporary home,
    // so read_hours finds them without any preference.
    setenv("HOME", home.c_str(), 1);
    const auto workspace = home / ".kelvora" / "tembra";
    std::filesystem::create_directories(workspace);
    for (std::size_t size : SIZES) {
        auto written = tembra::core::write_entries(workspace, period_name(size), period_of(size));
        if (!written) {
            std::cerr << "cannot write the period: " << written.error().message() << '\n';
            return 1;
        }
    }

    tembra::shell::AppDescription description;
    description.product_name = "bench";
    description.version = "0.4.0";
    description.identifier = "org.kelvora.tembra.bench";
    tembra::shell::WindowSpec window;
    window.label = "main";
    window.page = "read_hours_page.html";
    description.windows = {window};
    // relative_path drops a leading root, so "/read_hours_page.html" is looked up inside the pages
    // folder; an unreadable file answers nullopt.
    description.assets.lookup = [pages](std::string_view path) {
        auto bytes =
            tembra::core::read_regular_file(pages / std::filesystem::path(path).relative_path());
        return bytes ? std::optional<std::string>(std::move(bytes).value()) : std::nullopt;
    };
    description.grants = tembra::manifest::grant_table();
    description.page_scripts = tembra::shell::platform_page_scripts();
    description.page_scripts.push_back(runner(runs));

    Json report;
    // Only bench_report is taken here: it keeps the report and answers null. Every other command
    // goes to the real dispatcher.
    auto handler = [&report](tembra::shell::CommandRequest& request) {
        if (request.name == "bench_report") {
            report = request.args["report"];
            request.responder.resolve(nullptr);
            return true;
        }
        return tembra::app::invoke_handler(request);
    };
    auto ran = tembra::shell::create_gtk_engine()->run(std::move(description),
                                                       {handler, [](tembra::shell::WebView&) {}});
    // The temporary home is removed whether or not the run succeeded.
    std::filesystem::remove_all(home);
    // No object means the page never reported, e.g. when a decoded count differed and the script
    // threw.
    if (!ran || !report.is_object()) {
        std::cerr << "the benchmark page did not report\n";
        return 1;
    }
    for (std::size_t size : SIZES)
        print(size, report[std::to_string(size)].get<std::vector<double>>());
    return 0;
}
