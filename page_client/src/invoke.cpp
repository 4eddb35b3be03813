#include <emscripten/val.h>

#include "tembra/core/json.hpp"
#include "tembra/page_client/command.hpp"
#include "tembra/webui/js.hpp"

namespace tembra::page_client {

using emscripten::val;

namespace {

// The one parse of a reply on the page.
Json parse_reply(const val& reply) {
    if (!reply.isString()) {
        return Json(Json::value_t::discarded);
    }
    return Json::parse(reply.as<std::string>(), nullptr, false);
}

void send(std::string_view command, const val& args, ReplyCallback on_reply) {
    val promise = val::global("tembraHost").call<val>("invoke", val(std::string(command)), args);
    webui::then(
        promise,
        [on_reply = std::move(on_reply)](const val& reply) { on_reply(parse_reply(reply)); },
        [](const val& reason) { webui::console_error("unexpected exception", reason); });
}

}  // namespace

void invoke(std::string_view command, const Json& args, ReplyCallback on_reply) {
    // Invalid UTF-8 in a text is replaced rather than thrown about.
    send(command, val(args.dump(-1, ' ', false, Json::error_handler_t::replace)),
         std::move(on_reply));
}

void invoke(std::string_view command, ReplyCallback on_reply) {
    send(command, val::undefined(), std::move(on_reply));
}

Result<std::vector<core::Period>, std::string> periods_from_reply(const Json& reply) {
    return core::periods_from_reply_json(reply);
}

Result<std::vector<core::TaskEntry>, std::string> task_entries_from_reply(const Json& reply) {
    return core::task_entries_from_reply_json(reply);
}

std::optional<std::string> text_from_reply(const Json& reply) {
    if (!reply.is_string()) {
        return std::nullopt;
    }
    return reply.get<std::string>();
}

std::vector<core::Period> periods_from_reply_or_empty(const Json& reply) {
    return periods_from_reply(reply).value_or({});
}

void report_conversion_error(std::string_view command, std::string_view message) {
    webui::console_error("unexpected reply of " + std::string(command) + ": " +
                         std::string(message));
}

}  // namespace tembra::page_client
