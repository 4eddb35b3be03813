// Runs page commands through the real dispatcher and bodies against the headless platform: one
// request per line on standard input, {"cmd": NAME, "args": {...}}, one reply per line on
// standard output, and at the end one line with what the bodies asked of the platform.
//
// Flags: --home DIR (the profile folder; without it there is none), --version TEXT,
// --dialog first|second|closed (repeatable: answers for the dialogs, in order),
// --clipboard held, --open-window LABEL (repeatable), --requests together (every request on a
// thread of its own, all started at once; the replies still print in request order).
//
// The preferences folder is found beside the executable, so tests run a copy of this program
// from a temporary folder.

#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <latch>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tembra/app/invoke_handler.hpp"
#include "tembra/shell/headless_app_handle.hpp"

namespace {

using tembra::shell::Json;

std::string dump(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Waits for the one answer of a request, or for its responder to be dropped unanswered.
class ReplySlot {
public:
    void answer(tembra::Result<Json, std::string> reply) {
        std::lock_guard lock(m_mutex);
        m_reply.emplace(std::move(reply));
        m_done = true;
        m_changed.notify_all();
    }
    void dropped() {
        std::lock_guard lock(m_mutex);
        m_done = true;
        m_changed.notify_all();
    }
    Json wait() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_done; });
        if (!m_reply)
            return {{"no_reply", true}};
        if (!m_reply->ok())
            return {{"error", m_reply->error()}};
        return {{"ok", m_reply->value()}};
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_done = false;
    std::optional<tembra::Result<Json, std::string>> m_reply;
};

tembra::shell::Responder responder_for(const std::shared_ptr<ReplySlot>& slot) {
    // Shared by every copy of the callback; the last copy to go tells the slot, so a request
    // dropped unanswered ends the wait too.
    std::shared_ptr<void> drop_signal(nullptr, [slot](void*) { slot->dropped(); });
    return tembra::shell::Responder([slot, drop_signal](tembra::Result<Json, std::string> reply) {
        slot->answer(std::move(reply));
    });
}

Json run_line(const std::string& line, const std::shared_ptr<tembra::shell::AppHandle>& handle) {
    const Json input = Json::parse(line, nullptr, false);
    if (!input.is_object() || !input.contains("cmd") || !input["cmd"].is_string())
        return {{"driver_error", "expected {\"cmd\": NAME, \"args\": {...}}"}};
    auto slot = std::make_shared<ReplySlot>();
    {
        tembra::shell::CommandRequest request;
        request.name = input["cmd"].get<std::string>();
        request.args = input.value("args", Json::object());
        request.handle = handle;
        request.window_label = "main";
        request.responder = responder_for(slot);
        if (!tembra::app::invoke_handler(request))
            return {{"not_handled", true}};
    }
    return slot->wait();
}

Json window_json(const tembra::shell::WindowSpec& spec) {
    return {{"label", spec.label},
            {"page", spec.page},
            {"title", spec.title},
            {"width", spec.width},
            {"height", spec.height},
            {"min_width", spec.min_width ? Json(*spec.min_width) : Json()},
            {"min_height", spec.min_height ? Json(*spec.min_height) : Json()},
            {"resizable", spec.resizable},
            {"maximizable", spec.maximizable},
            {"decorations", spec.decorations}};
}

Json dialog_json(const tembra::shell::MessageDialog& dialog) {
    static constexpr const char* KINDS[] = {"info", "warning", "error"};
    return {{"title", dialog.title},
            {"message", dialog.message},
            {"kind", KINDS[static_cast<int>(dialog.kind)]},
            {"first_button", dialog.first_button},
            {"second_button", dialog.second_button ? Json(*dialog.second_button) : Json()}};
}

Json platform_json(const tembra::shell::PlatformRecord& record) {
    Json windows = Json::array();
    for (const auto& spec : record.windows)
        windows.push_back(window_json(spec));
    Json dialogs = Json::array();
    for (const auto& dialog : record.dialogs)
        dialogs.push_back(dialog_json(dialog));
    Json launches = Json::array();
    for (const auto& launch : record.launches)
        launches.push_back({{"program", launch.program.string()}, {"arguments", launch.arguments}});
    return {{"clipboard_writes", record.clipboard_writes},
            {"windows", windows},
            {"window_failures", record.window_failures},
            {"dialogs", dialogs},
            {"restarts", record.restarts},
            {"exits", record.exits},
            {"launches", launches}};
}

struct Options {
    std::optional<std::filesystem::path> home;
    tembra::shell::AppDescription description;
    std::vector<tembra::shell::DialogAnswer> answers;
    tembra::shell::ClipboardAccess clipboard = tembra::shell::ClipboardAccess::Available;
    std::vector<std::string> open_windows;
    bool together = false;
};

std::optional<Options> parse_options(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view flag = argv[i];
        const std::string value = argv[i + 1];
        if (flag == "--home") {
            options.home = value;
        } else if (flag == "--version") {
            options.description.version = value;
        } else if (flag == "--dialog" && value == "first") {
            options.answers.push_back(tembra::shell::DialogAnswer::FirstButton);
        } else if (flag == "--dialog" && value == "second") {
            options.answers.push_back(tembra::shell::DialogAnswer::SecondButton);
        } else if (flag == "--dialog" && value == "closed") {
            options.answers.push_back(tembra::shell::DialogAnswer::Closed);
        } else if (flag == "--clipboard" && value == "held") {
            options.clipboard = tembra::shell::ClipboardAccess::Held;
        } else if (flag == "--open-window") {
            options.open_windows.push_back(value);
        } else if (flag == "--requests" && value == "together") {
            options.together = true;
        } else {
            return std::nullopt;
        }
    }
    if (argc % 2 == 0)
        return std::nullopt;
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    auto options = parse_options(argc, argv);
    if (!options) {
        std::cerr << "usage: " << argv[0]
                  << " [--home DIR] [--version TEXT] [--dialog first|second|closed]..."
                     " [--clipboard held] [--open-window LABEL]... [--requests together]\n";
        return 2;
    }
    auto handle = std::make_shared<tembra::shell::HeadlessAppHandle>(
        std::move(options->description), options->home);
    handle->script_dialogs(options->answers);
    handle->set_clipboard(options->clipboard);
    for (const auto& label : options->open_windows)
        handle->open_window(label);

    std::vector<std::string> lines;
    for (std::string line; std::getline(std::cin, line);) {
        if (line.empty())
            continue;
        if (!options->together)
            std::cout << dump(run_line(line, handle)) << std::endl;
        else
            lines.push_back(std::move(line));
    }
    if (options->together) {
        std::vector<Json> replies(lines.size());
        std::latch start(static_cast<std::ptrdiff_t>(lines.size()));
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                replies[i] = run_line(lines[i], handle);
            });
        }
        for (auto& thread : threads)
            thread.join();
        for (const auto& reply : replies)
            std::cout << dump(reply) << std::endl;
    }
    std::cout << dump({{"platform", platform_json(handle->record())}}) << std::endl;
    return 0;
}
