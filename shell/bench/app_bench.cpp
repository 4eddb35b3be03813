// The application's benchmark host: the shell's own windows, scheme and command path serving the
// shipped bundle, with ui/bench/measure.js added to every page. Two benchmarks:
//
//   tembra_app_bench_host rows UI_BENCH_DIR [ENTRIES] [ROUNDS]
//     A period of ENTRIES entries in the main window: from the read_hours reply to all rows and
//     the summary painted, for the page module and for ui/bench/plain_dashboard.js (the same rows
//     built by hand, in the module's page as it stood before the reply), taking turns, one fresh
//     window each; then, in the module's window, a keystroke in a row's hours beside a write of
//     that input's value with no event (what any page with these rows pays for its layout).
//   tembra_app_bench_host windows UI_BENCH_DIR [ROUNDS]
//     From show_preferences / show_about to that window's page painted, the main window asking.
//
// With TEMBRA_BENCH_OTHER_BUNDLE=DIR (the manifest/bundle folder of another build), the rows
// benchmark also runs that build's page in turn with the other two, in the same process: on a
// machine whose speed drifts, two builds compare only so.
//
// The workspace commands answer from the real workspace (run it with a scratch HOME); in the
// rows benchmark the period commands answer the generated period instead.

#include <glib.h>
#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tembra/app/invoke_handler.hpp"
#include "tembra/manifest/app_context.hpp"
#include "tembra/shell/app_handle.hpp"
#include "tembra/shell/gtk_engine.hpp"

namespace tembra {
namespace {

using shell::Json;

std::string read_text(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void describe(const char* name, const std::vector<double>& values) {
    std::printf("  %-22s median %7.1f ms  (", name, median(values));
    for (std::size_t i = 0; i < values.size(); ++i)
        std::printf("%s%.0f", i ? " " : "", values[i]);
    std::printf(")\n");
}

double now_ms() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

Json generated_period(int count) {
    Json entries = Json::array();
    for (int i = 0; i < count; ++i) {
        char date[32];
        std::snprintf(date, sizeof date, "2024-%02d-%02dT%02d:00:00Z", 1 + i / 672 % 12,
                      1 + i / 24 % 28, i % 24);
        entries.push_back({{"index", i},
                           {"label", "Task number " + std::to_string(i)},
                           {"spent", 1 + i % 8},
                           {"bin", "Bin " + std::to_string(i % 12)},
                           {"date", date}});
    }
    return entries;
}

// Runs the windows with the benchmark's command handler; false, with the reason on stderr, when the
// shell did not run.
template <typename Description, typename Handler>
bool run_shell(Description description, Handler handler) {
    auto ran = shell::create_gtk_engine()->run(std::move(description), {std::move(handler), {}});
    if (!ran) {
        std::fprintf(stderr, "%s\n", ran.error().c_str());
        return false;
    }
    return true;
}

// The real page's head without its start script and preloads: the style sheets, with digests.
std::string stylesheet_links(const std::string& index) {
    std::string links;
    for (std::size_t at = index.find("<link rel=\"stylesheet\""); at != std::string::npos;
         at = index.find("<link rel=\"stylesheet\"", at + 1))
        links += index.substr(at, index.find('>', at) + 1 - at);
    return links;
}

// The CSP source of the inline module script of a bundle's index.html.
std::string inline_script_hash(const std::string& index) {
    const std::string open = "<script type=\"module\"";
    std::size_t start = index.find('>', index.find(open)) + 1;
    std::string script = index.substr(start, index.find("</script>", start) - start);
    unsigned char digest[crypto_hash_sha256_BYTES];
    if (sodium_init() < 0)
        return "";
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(script.data()),
                       script.size());
    char
        base64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(base64, sizeof base64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
    return "'sha256-" + std::string(base64) + "'";
}

struct RowsRun {
    int entries = 2000;
    int rounds = 10;
    std::string plain_script;
    std::vector<std::string> order;  // pages still to open
    int unmeasured = 2;              // the first run of each
    std::map<std::string, std::vector<double>> times;
    std::string plain_page;  // made from the first module run's skeleton
};

int run_rows(const std::string& bench_dir, int entries, int rounds) {
    auto run = std::make_shared<RowsRun>();
    run->entries = entries;
    run->rounds = rounds;
    run->plain_script = read_text(bench_dir + "/plain_dashboard.js");
    const char* other_bundle = std::getenv("TEMBRA_BENCH_OTHER_BUNDLE");
    std::string other = other_bundle ? other_bundle : "";
    // One unmeasured round of each first, then rotate which goes first.
    std::vector<std::string> pages = {"index.html", "bench-plain.html"};
    if (!other.empty())
        pages.push_back("other.html");
    run->order = pages;
    run->unmeasured = static_cast<int>(pages.size());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < pages.size(); ++i)
            run->order.push_back(pages[(i + static_cast<std::size_t>(round)) % pages.size()]);
    }

    shell::AppDescription description = manifest::build_app_context();
    shell::WindowSpec main = description.windows.front();
    shell::WindowSpec keeper;
    keeper.label = "bench-keeper";
    keeper.page = "bench-keeper.html";
    keeper.width = 200;
    keeper.height = 100;
    description.windows = {keeper};
    description.page_scripts.push_back("const benchMode = 'rows';\n" +
                                       read_text(bench_dir + "/measure.js"));
    if (!other.empty())
        description.assets.script_hash +=
            " " + inline_script_hash(read_text(other + "/index.html"));
    auto lookup = description.assets.lookup;
    description.assets.lookup = [run, lookup,
                                 other](std::string_view path) -> std::optional<std::string> {
        if (path == "/bench-keeper.html")
            return std::string("<!DOCTYPE html><html><body>benchmark</body></html>");
        if (path == "/bench-plain.html")
            return run->plain_page;
        if (path == "/bench-plain.js")
            return run->plain_script;
        if (!other.empty() && path == "/other.html")
            return read_text(other + "/index.html");
        std::optional<std::string> found = lookup(path);
        // The other build's files have names of their own (their digests).
        if (!found && !other.empty() && std::ifstream(other + std::string(path)))
            return read_text(other + std::string(path));
        return found;
    };
    const Json period = generated_period(entries);
    std::string index = description.assets.lookup("/index.html").value_or("");

    auto open_next = [run, main](std::shared_ptr<shell::AppHandle> handle) {
        if (run->order.empty()) {
            handle->exit(0);
            return;
        }
        shell::WindowSpec spec = main;
        spec.page = run->order.front();
        run->order.erase(run->order.begin());
        // The last window may still be closing: try again until its label is free.
        auto* pending = new std::pair<std::shared_ptr<shell::AppHandle>, shell::WindowSpec>(
            std::move(handle), std::move(spec));
        g_timeout_add_full(
            G_PRIORITY_DEFAULT, 100,
            [](gpointer data) -> gboolean {
                auto* next = static_cast<decltype(pending)>(data);
                return next->first->create_window(next->second).ok() ? G_SOURCE_REMOVE
                                                                     : G_SOURCE_CONTINUE;
            },
            pending, [](gpointer data) { delete static_cast<decltype(pending)>(data); });
    };

    auto handler = [run, period, index, open_next](shell::CommandRequest& request) {
        const std::string& name = request.name;
        if (name == "bench_next") {
            request.responder.resolve(nullptr);
            open_next(request.handle);
            return true;
        }
        if (name == "bench_rows") {
            std::string page = request.args["page"];
            if (run->plain_page.empty()) {
                const Json& skeleton = request.args["skeleton"];
                run->plain_page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\">" +
                                  stylesheet_links(index) + skeleton["styles"].get<std::string>() +
                                  "</head><body id=\"body-main\">" +
                                  skeleton["body"].get<std::string>() +
                                  "<script src=\"/bench-plain.js\"></script></body></html>";
            }
            if (run->unmeasured > 0)
                --run->unmeasured;
            else {
                run->times[page].push_back(request.args["ms"].get<double>());
                run->times[page + " scripted"].push_back(request.args["scripted"].get<double>());
                run->times[page + " script"].push_back(request.args["script"].get<double>());
                for (const char* kind : {"keystrokes", "writes"})
                    for (const Json& sample : request.args[kind])
                        run->times[kind].push_back(sample.get<double>());
            }
            request.responder.resolve(nullptr);
            open_next(request.handle);
            return true;
        }
        if (name == "workspace_location") {
            request.responder.resolve("/bench");
            return true;
        }
        if (name == "list_periods" || name == "active_period") {
            request.responder.resolve(Json::array({{{"name", "big"}}}));
            return true;
        }
        if (name == "read_hours") {
            bool big = request.args["period"]["name"] == "big";
            request.responder.resolve(big ? period : Json::array());
            return true;
        }
        return app::invoke_handler(request);
    };
    if (!run_shell(std::move(description), std::move(handler))) {
        return 1;
    }
    const auto& module = run->times["/index.html"];
    const auto& plain = run->times["/bench-plain.html"];
    std::printf(
        "WebKitGTK, the application's main window: %d entries, read_hours reply to rows "
        "and summary painted, %d rounds\n",
        entries, rounds);
    describe("page module", module);
    describe("plain JavaScript", plain);
    std::printf("  of which the reply's handlers (script, and layout that they force):\n");
    describe("  page module", run->times["/index.html script"]);
    describe("  plain JavaScript", run->times["/bench-plain.html script"]);
    std::printf("  of which up to the first frame showing the rows (then its layout and paint):\n");
    describe("  page module", run->times["/index.html scripted"]);
    describe("  plain JavaScript", run->times["/bench-plain.html scripted"]);
    std::printf("  ratio %.2f (target: at most 1.2)\n", median(module) / median(plain));
    if (!other.empty()) {
        const auto& other_module = run->times["/other.html"];
        std::printf("  the other build's page module, in turn with these (%s):\n", other.c_str());
        describe("  page module", other_module);
        describe("  of which script", run->times["/other.html script"]);
        std::printf("  its ratio %.2f; this build against it %.2f\n",
                    median(other_module) / median(plain), median(module) / median(other_module));
    }
    auto spread = [&](const char* name, const char* kind, const char* note) {
        std::vector<double> samples = run->times[kind];
        if (samples.empty())
            return;
        std::sort(samples.begin(), samples.end());
        std::printf("  %s (%zu, with layout): median %.1f ms, p95 %.1f ms, max %.1f ms%s\n", name,
                    samples.size(), median(samples), samples[samples.size() * 95 / 100],
                    samples.back(), note);
    };
    spread("keystroke in a row's hours", "keystrokes", " (target: under 8)");
    spread("that input's value written, no event", "writes", " (baseline: no script)");
    return 0;
}

struct WindowsRun {
    int rounds = 5;
    double requested = 0;
    bool painted = false;
    std::string label;
    std::map<std::string, std::vector<double>> times;
};

int run_windows(const std::string& bench_dir, int rounds) {
    auto run = std::make_shared<WindowsRun>();
    run->rounds = rounds;
    shell::AppDescription description = manifest::build_app_context();
    description.page_scripts.push_back("const benchMode = 'windows';\n" +
                                       read_text(bench_dir + "/measure.js"));
    auto handler = [run](shell::CommandRequest& request) {
        const std::string& name = request.name;
        if (name == "show_preferences" || name == "show_about") {
            run->requested = now_ms();
            run->painted = false;
            run->label = name == "show_preferences" ? "preferences" : "about";
        } else if (name == "bench_painted") {
            run->times[request.window_label].push_back(now_ms() - run->requested);
            if (std::getenv("TEMBRA_BENCH_PHASES")) {
                const Json& phases = request.args["phases"];
                double wall = std::chrono::duration<double, std::milli>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count();
                double since_request = now_ms() - run->requested;
                std::printf("    %s: navigation start %.0f ms after the request; %s\n",
                            request.window_label.c_str(),
                            since_request - (wall - phases["origin"].get<double>()),
                            phases.dump().c_str());
            }
            run->painted = true;
            request.responder.resolve(nullptr);
            return true;
        } else if (name == "bench_painted_yet") {
            request.responder.resolve(run->painted);
            return true;
        } else if (name == "bench_rounds") {
            request.responder.resolve(run->rounds);
            return true;
        } else if (name == "bench_done") {
            request.responder.resolve(nullptr);
            request.handle->exit(0);
            return true;
        }
        return app::invoke_handler(request);
    };
    if (!run_shell(std::move(description), std::move(handler))) {
        return 1;
    }
    std::printf("WebKitGTK, the application: request to the window's page painted, %d rounds\n",
                rounds);
    describe("Preferences window", run->times["preferences"]);
    describe("About window", run->times["about"]);
    return 0;
}

}  // namespace
}  // namespace tembra

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (argc < 3 || (mode != "rows" && mode != "windows")) {
        std::fprintf(stderr,
                     "usage: %s rows UI_BENCH_DIR [ENTRIES] [ROUNDS]\n"
                     "       %s windows UI_BENCH_DIR [ROUNDS]\n",
                     argv[0], argv[0]);
        return 2;
    }
    if (mode == "rows")
        return tembra::run_rows(argv[2], argc > 3 ? std::atoi(argv[3]) : 2000,
                                argc > 4 ? std::atoi(argv[4]) : 10);
    return tembra::run_windows(argv[2], argc > 3 ? std::atoi(argv[3]) : 5);
}
