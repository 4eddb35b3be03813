// The shell's real web views under a virtual display, serving a fixture bundle: a probe script
// added to the page drives the page side and reports back through a command of its own.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

#include "tembra/app/invoke_handler.hpp"
#include "tembra/manifest/assets.hpp"
#include "tembra/manifest/grant_table.hpp"
#include "tembra/shell/app_handle.hpp"
#include "tembra/shell/gtk_engine.hpp"
#include "tembra/shell/page_scripts.hpp"

namespace tembra {
namespace {

using shell::Json;

// Runs once the page has started (or failed to), reports what it saw and closes its window.
constexpr const char* kProbe = R"js(
(() => {
  let started = false;
  const start = new Promise((resolve) => window.addEventListener('tembra-started', () => {
    started = true;
    resolve();
  }));
  const rejection = (promise) => promise.then(() => '(resolved)', (error) => error);
  // The page's commands speak JSON text both ways.
  const invoke = async (command, args) =>
      JSON.parse(await window.tembraHost.invoke(command, JSON.stringify(args)));
  window.addEventListener('load', async () => {
    // A loaded machine may take its time; a page that never starts reports that.
    await Promise.race([start, new Promise((resolve) => setTimeout(resolve, 20000))]);
    const host = window.tembraHost;
    const types = {};
    for (const path of __PATHS__) {
      const response = await fetch(path);
      types[path] = response.ok ? response.headers.get('Content-Type') : 'status ' + response.status;
    }
    const report = {
      started,
      label: host.window.label,
      body_color: getComputedStyle(document.body).color,
      types,
      unknown: await rejection(invoke('no_such_command', {})),
      misspelled: await rejection(invoke('Read_hours', {})),
      bad_argument: await rejection(invoke('read_hours', {period: 3})),
      version: await invoke('current_version', {}),
      set_title: await rejection(host.window.set_title('probe')),
      updater: await rejection(host.updater.check()),
      clipboard_direct: await rejection(host.clipboard.write_text('x')),
      restart: await invoke('restart', {}),
      duplicate: await invoke('probe_duplicate_window', {}),
      remote: await rejection(fetch('tembra://localhost/missing.css').then((r) => r.status)),
    };
    if (host.window.label === 'main') {
      // Quotes, backslashes, a closing script tag and U+2028 cross both ways unchanged.
      await invoke('export_to_clipboard', {content: 'a"b\\c</script>\u2028\nb'});
      report.clipboard = await invoke('probe_read_clipboard', {});
    }
    await invoke('probe_report', report);
    await host.window.close();
  });
})();
)js";

// Returns whatever xclip prints for the clipboard selection, or "" when the pipe cannot be opened;
// it blocks until xclip exits.
std::string read_clipboard() {
    std::string text;
    if (FILE* pipe = popen("xclip -o -selection clipboard", "r")) {
        std::array<char, 256> buffer;
        std::size_t read = 0;
        // Reads in 256-byte chunks until fread returns 0, at the end of xclip's output or on an
        // error.
        while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            text.append(buffer.data(), read);
        pclose(pipe);
    }
    return text;
}

struct Outcome {
    // Stays -1 when the engine's run returns an error.
    int exit_code = -1;
    Json report;
    Json dialog;                               // what the restart question showed
    std::shared_ptr<shell::AppHandle> handle;  // kept by a command, as worker tasks do
};

// Answers the restart question with its second button once it shows, as a user would.
gboolean decline_dialog(gpointer data) {
    // The data is a heap copy of the shared_ptr owned by the timeout source, so the Outcome stays
    // alive as long as this watch does.
    Json* seen = &(*static_cast<std::shared_ptr<Outcome>*>(data))->dialog;
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* dialog = nullptr;
    // Keeps the last visible message dialog in the toplevel list; any other window is ignored.
    for (GList* item = windows; item; item = item->next)
        if (GTK_IS_MESSAGE_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data)))
            dialog = GTK_WIDGET(item->data);
    g_list_free(windows);
    // While no dialog shows, the 50 ms timeout keeps polling.
    if (!dialog)
        return G_SOURCE_CONTINUE;
    gchar* text = nullptr;
    // g_object_get hands back a copy of the text, which must be released with g_free once it has
    // been read.
    g_object_get(dialog, "text", &text, nullptr);
    // Gives "" when the dialog has no button for that response.
    auto label = [&](int response) {
        GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response);
        return std::string(button ? gtk_button_get_label(GTK_BUTTON(button)) : "");
    };
    *seen = {{"title", gtk_window_get_title(GTK_WINDOW(dialog))},
             {"text", text ? text : ""},
             {"accept", label(GTK_RESPONSE_ACCEPT)},
             {"decline", label(GTK_RESPONSE_REJECT)}};
    g_free(text);
    // REJECT is the decline button, so no restart follows. Removing the source runs its destroy
    // notify, which deletes the shared_ptr copy.
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_REJECT);
    return G_SOURCE_REMOVE;
}

// One window with the label showing the bundle, with the probe script added to its page.
shell::AppDescription probe_description(const std::string& label, shell::EmbeddedAssets assets,
                                        const std::string& probe) {
    shell::AppDescription description;
    description.product_name = "probe";
    description.version = "0.4.0";
    description.identifier = "org.kelvora.tembra.probe";
    shell::WindowSpec window;
    window.label = label;
    window.title = "probe";
    // Only a window labelled "main" may be maximized.
    window.maximizable = label == "main";
    description.windows = {window};
    description.assets = std::move(assets);
    // The ACL refusals the tests expect, such as updater/check and set_title for "about", are
    // decided by this grant table.
    description.grants = manifest::grant_table();
    // The probe is appended after the platform's own page scripts.
    description.page_scripts = shell::platform_page_scripts();
    description.page_scripts.push_back(probe);
    return description;
}

// Runs one window until it closes. The handler takes the probe's own commands and passes every
// other command to app::invoke_handler; the Outcome is filled as the page reports.
Outcome run_page(const std::string& label, shell::EmbeddedAssets assets) {
    Json paths = Json::array();
    for (const auto& entry : manifest::asset_entries())
        paths.push_back(std::string(entry.path));
    std::string probe = kProbe;
    // Replaces the 9 characters of "__PATHS__" with a JSON array of the asset paths, such as
    // ["/a.js","/b.css"], which is also a valid JS array literal.
    probe.replace(probe.find("__PATHS__"), 9, paths.dump());

    auto description = probe_description(label, std::move(assets), probe);
    auto outcome = std::make_shared<Outcome>();
    auto handler = [outcome](shell::CommandRequest& request) {
        if (request.name == "probe_report") {
            outcome->report = request.args;
            // Keeps the handle past the run so a test can call it after the shell has ended.
            outcome->handle = request.handle;
            request.responder.resolve(nullptr);
            return true;
        }
        if (request.name == "probe_read_clipboard") {
            // Off the main thread, so the loop stays free to hand the selection to xclip.
            std::thread([responder = request.responder]() mutable {
                responder.resolve(read_clipboard());
            }).detach();
            return true;
        }
        // There is no return here: restart still goes on to app::invoke_handler, and the watch
        // only answers the question that follows.
        if (request.name == "restart")
            // The watch holds the outcome: it may outlive this run if the dialog never shows.
            g_timeout_add_full(
                G_PRIORITY_DEFAULT, 50, decline_dialog, new std::shared_ptr<Outcome>(outcome),
                [](gpointer data) { delete static_cast<std::shared_ptr<Outcome>*>(data); });
        if (request.name == "probe_duplicate_window") {
            // From a worker, as the window commands do: the label in use is refused.
            std::thread([request]() mutable {
                shell::WindowSpec again;
                again.label = request.window_label;
                auto created = request.handle->create_window(again);
                // The page receives either "created" or the error text.
                request.responder.resolve(created.ok() ? "created" : created.error());
            }).detach();
            return true;
        }
        return app::invoke_handler(request);
    };
    auto engine = shell::create_gtk_engine();
    // run blocks until the windows close. The second callback receives a WebView and only focuses
    // it, discarding the result.
    auto ran = engine->run(std::move(description),
                           {handler, [](shell::WebView& view) { (void)view.focus(); }});
    EXPECT_TRUE(ran.ok()) << (ran.ok() ? "" : ran.error());
    outcome->exit_code = ran.ok() ? ran.value() : -1;
    // Returns a copy, because a pending restart watch may still hold the shared Outcome.
    return *outcome;
}

shell::EmbeddedAssets fixture() {
    return manifest::embedded_assets();
}

TEST(WebView, ServesTheBundleAndAnswersThePage) {
    auto outcome = run_page("main", fixture());
    const Json& report = outcome.report;
    ASSERT_TRUE(report.is_object()) << "the page never reported";
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_TRUE(report["started"].get<bool>());
    EXPECT_EQ(report["label"], "main");
    EXPECT_EQ(report["body_color"], "rgb(1, 2, 3)");
    for (const auto& [path, type] : report["types"].items()) {
        // The expected type is chosen by extension, and any other extension must be served as PNG;
        // for example, "/app.wasm" expects application/wasm.
        std::string expected = path.ends_with(".html")   ? "text/html"
                               : path.ends_with(".js")   ? "text/javascript"
                               : path.ends_with(".css")  ? "text/css"
                               : path.ends_with(".wasm") ? "application/wasm"
                               : path.ends_with(".svg")  ? "image/svg+xml"
                                                         : "image/png";
        EXPECT_EQ(type, expected) << path;
    }
    EXPECT_EQ(report["unknown"], "command \"no_such_command\" not found");
    EXPECT_EQ(report["misspelled"], "command \"Read_hours\" not found");
    EXPECT_NE(report["bad_argument"].get<std::string>().find("period"), std::string::npos);
    EXPECT_NE(report["bad_argument"].get<std::string>().find("read_hours"), std::string::npos);
    EXPECT_EQ(report["version"], "0.4.0");
    // The restart command answers null even though its question was declined.
    EXPECT_EQ(report["restart"], nullptr);
    EXPECT_EQ(outcome.dialog,
              Json({{"title", "Restart required"},
                    {"text",
                     "Some preference changes require restart to take effect. Do you want to "
                     "restart now?"},
                    {"accept", "Restart"},
                    {"decline", "Not now"}}));
    EXPECT_EQ(report["duplicate"], "a window with the label \"main\" already exists");
    EXPECT_EQ(report["set_title"], "(resolved)");
    EXPECT_EQ(report["updater"], "Command updater/check not allowed by ACL");
    EXPECT_EQ(report["clipboard_direct"], "Command \"clipboard/write-text\" not allowed by ACL");
    // The exported text comes back wrapped in a ``` fence with CRLF after the opening fence and
    // before the closing one, while its own "\n" stays unchanged.
    EXPECT_EQ(report["clipboard"], "```\r\na\"b\\c</script>\xE2\x80\xA8\nb\r\n```");
}

TEST(WebView, RefusesTitleChangesOutsideTheMainWindow) {
    auto outcome = run_page("about", fixture());
    ASSERT_TRUE(outcome.report.is_object()) << "the page never reported";
    EXPECT_EQ(outcome.report["label"], "about");
    EXPECT_EQ(outcome.report["set_title"], "Command window/set-title not allowed by ACL");
    EXPECT_EQ(outcome.exit_code, 0);
}

// A command task may still hold the handle, and call it, once the windows have closed and the
// shell is gone; work it posted then runs in a later loop.
TEST(WebView, AHandleOutlivingItsShellDoesNothing) {
    // The "about" page closes its only window, so run returns while the handle is still held.
    auto outcome = run_page("about", fixture());
    ASSERT_TRUE(outcome.handle);
    EXPECT_EQ(outcome.handle->description().product_name, "probe");
    shell::WindowSpec again;
    again.label = "late";
    auto created = outcome.handle->create_window(again);
    ASSERT_FALSE(created.ok());
    EXPECT_EQ(created.error(), "the application is closing");
    std::optional<bool> answer;
    outcome.handle->show_dialog({"late", "question", shell::DialogKind::Info, "Yes", "No"},
                                [&answer](bool first) { answer = first; });
    // A question asked after the shell has gone is answered false before show_dialog returns.
    EXPECT_EQ(answer, false);
    outcome.handle->exit(3);
    outcome.handle->restart();
    // Drains every pending source of the default context, so work posted by exit and restart runs
    // now and must do nothing; the loop stops once an iteration dispatches nothing.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

// A style sheet whose bytes differ from its digest in the page is not applied.
TEST(WebView, RefusesAStyleSheetWithAChangedByte) {
    shell::EmbeddedAssets assets = fixture();
    auto original = assets.lookup;
    // Changes the first '1' in each main-*.css sheet to '9'. The sheet must then apply neither the
    // original colour nor the altered one, while the page still starts.
    assets.lookup = [original](std::string_view path) {
        auto bytes = original(path);
        if (bytes && path.starts_with("/main-") && path.ends_with(".css"))
            (*bytes)[bytes->find('1')] = '9';
        return bytes;
    };
    auto outcome = run_page("main", assets);
    ASSERT_TRUE(outcome.report.is_object()) << "the page never reported";
    EXPECT_NE(outcome.report["body_color"], "rgb(1, 2, 3)");
    EXPECT_NE(outcome.report["body_color"], "rgb(9, 2, 3)");
    EXPECT_TRUE(outcome.report["started"].get<bool>());
}

// Runs the work on the main loop and waits for its result.
template <typename Work>
auto on_main_loop(Work work) {
    using Value = decltype(work());
    struct Call {
        Work work;
        std::promise<Value> done;
    };
    // The Call lives on the heap and is deleted by the callback once it has set the promise.
    auto* call = new Call{std::move(work), {}};
    auto result = call->done.get_future();
    // Called from worker threads that do not own the default context, so the callback is queued
    // for the main loop.
    g_main_context_invoke(
        nullptr,
        [](gpointer data) {
            auto* call = static_cast<Call*>(data);
            call->done.set_value(call->work());
            delete call;
            return G_SOURCE_REMOVE;
        },
        call);
    // Blocks the calling thread until the main loop has run the work.
    return result.get();
}

// The shown message dialog with the title, or null.
GtkWidget* dialog_titled(const std::string& title) {
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    // Keeps the last visible message dialog whose title matches.
    for (GList* item = windows; item; item = item->next)
        if (GTK_IS_MESSAGE_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data)) &&
            gtk_window_get_title(GTK_WINDOW(item->data)) == title)
            found = GTK_WIDGET(item->data);
    g_list_free(windows);
    return found;
}

bool wait_for_dialog(const std::string& title) {
    // Up to 200 tries × 50 ms = 10 s. Each check runs on the main loop, so GTK is touched only
    // there.
    for (int tries = 0; tries < 200; ++tries) {
        if (on_main_loop([&] { return dialog_titled(title) != nullptr; }))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void answer_dialog(const std::string& title, int response) {
    // Does nothing when no such dialog shows. The work returns true because on_main_loop sets its
    // promise from the work's result.
    on_main_loop([&] {
        if (GtkWidget* dialog = dialog_titled(title))
            gtk_dialog_response(GTK_DIALOG(dialog), response);
        return true;
    });
}

// The page asks probe_questions, forwards the report it gets back as probe_report, then closes its
// window.
constexpr const char* kQuestionsProbe = R"js(
window.addEventListener('load', async () => {
  const report = await window.tembraHost.invoke('probe_questions', '{}');
  await window.tembraHost.invoke('probe_report', report);
  await window.tembraHost.window.close();
});
)js";

// Two questions asked from a worker, as two update checks do: each call returns while its question
// is open, neither holds the windows, and each answer reaches its own question's callback, whatever
// the order of answering.
TEST(WebView, QuestionsHoldNothingAndAreAnsweredEachOnItsOwn) {
    auto report = std::make_shared<Json>();
    auto handler = [report](shell::CommandRequest& request) {
        if (request.name == "probe_report") {
            *report = request.args;
            request.responder.resolve(nullptr);
            return true;
        }
        // Any other command is left unhandled by returning false.
        if (request.name != "probe_questions")
            return false;
        std::thread([request]() mutable {
            auto handle = request.handle;
            auto ask = [handle](const char* title) {
                // Each question has its own promise, which its callback fulfils with the answer.
                auto answer = std::make_shared<std::promise<bool>>();
                handle->show_dialog({title, "question", shell::DialogKind::Info, "Yes", "No"},
                                    [answer](bool first) { answer->set_value(first); });
                return answer->get_future();
            };
            Json seen;
            auto first = ask("First");
            seen["first_shown"] = wait_for_dialog("First");
            // The second question is asked only after the first is shown, so both are open at
            // once.
            auto second = ask("Second");
            seen["second_shown"] = wait_for_dialog("Second");
            // A GTK grab or a modal first dialog would mean the questions block the windows; the
            // test expects neither.
            seen["grab_or_modal"] = on_main_loop([] {
                GtkWidget* dialog = dialog_titled("First");
                return gtk_grab_get_current() != nullptr ||
                       (dialog && gtk_window_get_modal(GTK_WINDOW(dialog)));
            });
            answer_dialog("First", GTK_RESPONSE_ACCEPT);
            // Waits up to 10 s for the first answer while the second question is still open.
            bool first_in_time =
                first.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
            seen["first_answered_while_second_open"] = first_in_time;
            // DELETE_EVENT stands for closing the dialog, which the test expects to answer false.
            answer_dialog("Second", GTK_RESPONSE_DELETE_EVENT);
            seen["first"] = first.get();
            seen["second"] = second.get();
            // Resolves probe_questions with the gathered object, which the page sends back as
            // probe_report.
            request.responder.resolve(seen);
        }).detach();
        return true;
    };
    auto engine = shell::create_gtk_engine();
    auto ran = engine->run(probe_description("main", fixture(), kQuestionsProbe),
                           {handler, [](shell::WebView&) {}});
    ASSERT_TRUE(ran.ok()) << (ran.ok() ? "" : ran.error());
    EXPECT_EQ(*report, Json({{"first_shown", true},
                             {"second_shown", true},
                             {"grab_or_modal", false},
                             {"first_answered_while_second_open", true},
                             {"first", true},
                             {"second", false}}));
}

constexpr const char* kLateProbe = R"js(
window.addEventListener('load', async () => {
  await window.tembraHost.invoke('probe_ask', '{}');
  await window.tembraHost.window.close();
});
)js";

// Runs the work on a thread of its own and tells whether it finished within the time; a thread
// that hangs is left behind.
bool finishes_in_time(std::function<void()> work) {
    // The promise is shared, so a thread that hangs past the wait can still set it safely.
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    std::thread([work = std::move(work), done] {
        work();
        done->set_value();
    }).detach();
    return finished.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
}

// Once the last window has closed nobody serves the handle: a question still open is answered as
// closed, and a worker's later calls return at once instead of waiting for the ended loop; a later
// question is answered as closed before its call returns.
TEST(WebView, AfterTheLastWindowWorkersWaitForNothing) {
    auto asked = std::make_shared<std::promise<bool>>();
    auto answer = asked->get_future();
    std::shared_ptr<shell::AppHandle> handle;
    // Captures the test's local handle by reference; it stays valid because run returns before the
    // test does.
    auto handler = [&](shell::CommandRequest& request) {
        if (request.name != "probe_ask")
            return false;
        handle = request.handle;
        // One worker asks the question and keeps it open.
        std::thread([handle = request.handle, asked] {
            handle->show_dialog({"Late", "question", shell::DialogKind::Info, "Yes", "No"},
                                [asked](bool first) { asked->set_value(first); });
        }).detach();
        // A second worker answers probe_ask only once the question shows, so the page closes its
        // window while the question is still open.
        std::thread([request]() mutable {
            wait_for_dialog("Late");
            request.responder.resolve(nullptr);
        }).detach();
        return true;
    };
    auto ran = shell::create_gtk_engine()->run(probe_description("main", fixture(), kLateProbe),
                                               {handler, [](shell::WebView&) {}});
    ASSERT_TRUE(ran.ok()) << (ran.ok() ? "" : ran.error());
    ASSERT_TRUE(handle);
    // The question left open when the last window closed must have been answered, and answered
    // false.
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_FALSE(answer.get());

    // Both results start as success, so each EXPECT_FALSE passes only if the call actually ran and
    // failed.
    struct Late {
        Result<void, std::string> created = success;
        Result<void, std::string> copied = success;
        std::optional<bool> agreed;
    };
    auto late = std::make_shared<Late>();
    // All three late calls must return within 10 s instead of waiting on the ended loop.
    ASSERT_TRUE(finishes_in_time([late, handle] {
        shell::WindowSpec spec;
        spec.label = "late";
        late->created = handle->create_window(spec);
        late->copied = handle->write_clipboard("late");
        handle->show_dialog({"Later", "question", shell::DialogKind::Info, "Yes", "No"},
                            [late](bool first) { late->agreed = first; });
    }));
    EXPECT_FALSE(late->created.ok());
    EXPECT_FALSE(late->copied.ok());
    // The late question was answered false before finishes_in_time returned.
    EXPECT_EQ(late->agreed, false);
}

}  // namespace
}  // namespace tembra
