#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>

#include "../dispatch/task_runtime.hpp"
#include "tembra/app/commands.hpp"
#include "tembra/updater/update_client.hpp"

namespace tembra::app {
namespace {

// No console is attached to the windowed program: a failed write is of no consequence.
void print_line(const char* line) {
    std::fputs(line, stdout);
    std::fflush(stdout);
}

void print_progress(std::uint64_t total, std::optional<std::uint64_t> expected) {
    char line[96];
    if (expected)
        std::snprintf(line, sizeof line, "downloaded %" PRIu64 " from Some(%" PRIu64 ")\n", total,
                      *expected);
    else
        std::snprintf(line, sizeof line, "downloaded %" PRIu64 " from None\n", total);
    print_line(line);
}

void download_and_install(const updater::UpdateClient& client, const updater::Update& update,
                          shell::Responder responder) {
    std::uint64_t total = 0;
    auto installed = client.download_and_install(
        update,
        [&total](std::size_t length, std::optional<std::uint64_t> expected) {
            total += length;
            print_progress(total, expected);
        },
        [] { print_line("download finished\n"); });
    if (!installed)
        return responder.reject(std::move(installed).error());
    // The process has ended; only a test's handle returns from exit, and the page gets no reply.
}

}  // namespace

void install_update(std::shared_ptr<shell::AppHandle> handle, shell::Responder responder) {
    auto client = updater::UpdateClient::create(handle);
    if (!client)
        return responder.reject(std::move(client).error());
    auto checked = client.value().check();
    if (!checked)
        return responder.reject(std::move(checked).error());

    // The questions are answered on the main thread; the worker is free while they are open.
    if (!checked.value()) {
        handle->show_dialog({"No updates available", "Latest version installed",
                             shell::DialogKind::Info, "OK", std::nullopt},
                            [responder](bool) mutable { responder.resolve(nullptr); });
        return;
    }
    updater::Update update = std::move(*checked.value());
    const std::string question = "Update available: " + update.version;
    handle->show_dialog(
        {"Update available", question, shell::DialogKind::Info, "Install", "Dismiss"},
        [client = std::move(client).value(), update = std::move(update),
         responder](bool accepted) mutable {
            if (!accepted)
                return responder.resolve(nullptr);
            spawn([client = std::move(client), update = std::move(update),
                   responder = std::move(responder)] {
                download_and_install(client, update, responder);
            });
        });
}

}  // namespace tembra::app
