#include <emscripten/val.h>

#include "tembra/core/json.hpp"
#include "tembra/page_client/command.hpp"
#include "tembra/webui/js.hpp"

namespace tembra::page_client {

using emscripten::val;

namespace {

void send(std::string_view command, const val& args, ReplyCallback on_reply) {
    val promise = val::global("tembraHost").call<val>("invoke", val(std::string(command)), args);
    webui::then(
        promise, [on_reply = std::move(on_reply)](const val& reply) { on_reply(reply); },
        [](const val& reason) { webui::console_error("unexpected exception", reason); });
}

}  // namespace

void invoke(std::string_view command, val args, ReplyCallback on_reply) {
    send(command, args, std::move(on_reply));
}

void invoke(std::string_view command, ReplyCallback on_reply) {
    send(command, val::undefined(), std::move(on_reply));
}

Result<std::vector<core::Period>, std::string> periods_from_reply(const val& reply) {
    Result<Json> json = webui::from_val(reply);
    if (!json) {
        return json.failure();
    }
    return core::periods_from_reply_json(json.value());
}

Result<std::vector<core::TaskEntry>, std::string> task_entries_from_reply(const val& reply) {
    Result<Json> json = webui::from_val(reply);
    if (!json) {
        return json.failure();
    }
    return core::task_entries_from_reply_json(json.value());
}

std::optional<std::string> text_from_reply(const val& reply) {
    if (!reply.isString()) {
        return std::nullopt;
    }
    return reply.as<std::string>();
}

std::vector<core::Period> periods_from_reply_or_empty(const val& reply) {
    return periods_from_reply(reply).value_or({});
}

void report_conversion_error(std::string_view command, std::string_view message) {
    webui::console_error("unexpected reply of " + std::string(command) + ": " +
                         std::string(message));
}

}  // namespace tembra::page_client
