/*
 * Sends page commands through the global tembraHost.invoke, which returns a promise. The arguments
 * go as one compact JSON string, or undefined when there are none. A string reply is parsed once
 * into Json, or for entry lists converted straight from its text. A rejection is logged as
 * "unexpected exception" and the reply callback never runs. The remaining functions turn an
 * already parsed reply into periods or text.
 */
#include <emscripten/val.h>

#include <optional>

#include "tembra/core/json.hpp"
#include "tembra/page_client/command.hpp"
#include "tembra/webui/js.hpp"

namespace tembra::page_client {

using emscripten::val;

namespace {

// The reply's text; a reply that is not a string has none.
std::optional<std::string> reply_text(const val& reply) {
    // A reply that is not a JavaScript string, such as undefined or a number, has no text, so it
    // is never parsed.
    if (!reply.isString()) {
        return std::nullopt;
    }
    return webui::utf8_text(reply);
}

// The one parse of a reply on the page.
Json parse_reply(const val& reply) {
    std::optional<std::string> text = reply_text(reply);
    // The third argument turns parse exceptions off, so malformed text also comes back as a
    // discarded value rather than throwing.
    return text ? Json::parse(*text, nullptr, false) : Json(Json::value_t::discarded);
}

Result<std::vector<core::TaskEntry>, std::string> entries_of_reply(const val& reply) {
    std::optional<std::string> text = reply_text(reply);
    // A reply without text goes to the JSON-based conversion as a discarded value, so it fails
    // with that conversion's own message.
    return text ? core::task_entries_from_reply_text(*text)
                : core::task_entries_from_reply_json(Json(Json::value_t::discarded));
}

void send(std::string_view command, const val& args, std::function<void(const val&)> on_reply) {
    // The global host object is looked up on every call, so no handle is kept between calls.
    val promise = val::global("tembraHost").call<val>("invoke", val(std::string(command)), args);
    webui::then(promise, std::move(on_reply),
                [](const val& reason) { webui::console_error("unexpected exception", reason); });
}

// Invalid UTF-8 in a text is replaced rather than thrown about.
val argument_text(const Json& args) {
    // Compact output with no indentation. ensure_ascii is off, so non-ASCII text stays as UTF-8
    // rather than being written as escapes.
    return val(args.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Hands on_reply the parsed reply.
std::function<void(const val&)> parsed(ReplyCallback on_reply) {
    // The callback moves into the fulfilment handler and runs only when the promise resolves.
    return [on_reply = std::move(on_reply)](const val& reply) { on_reply(parse_reply(reply)); };
}

}  // namespace

void invoke(std::string_view command, const Json& args, ReplyCallback on_reply) {
    send(command, argument_text(args), parsed(std::move(on_reply)));
}

void invoke(std::string_view command, ReplyCallback on_reply) {
    // Passes undefined as the arguments, not an empty object.
    send(command, val::undefined(), parsed(std::move(on_reply)));
}

void invoke_for_entries(std::string_view command, const Json& args, EntriesCallback on_reply) {
    send(command, argument_text(args),
         [on_reply = std::move(on_reply)](const val& reply) { on_reply(entries_of_reply(reply)); });
}

Result<std::vector<core::Period>, std::string> periods_from_reply(const Json& reply) {
    return core::periods_from_reply_json(reply);
}

std::optional<std::string> text_from_reply(const Json& reply) {
    // A discarded value from a failed parse is not a string either, so it also yields nothing.
    if (!reply.is_string()) {
        return std::nullopt;
    }
    return reply.get<std::string>();
}

std::vector<core::Period> periods_from_reply_or_empty(const Json& reply) {
    // Any conversion failure becomes the empty list, and its message is dropped.
    return periods_from_reply(reply).value_or({});
}

void report_conversion_error(std::string_view command, std::string_view message) {
    // The message is written as "unexpected reply of <command>: <message>".
    webui::console_error("unexpected reply of " + std::string(command) + ": " +
                         std::string(message));
}

}  // namespace tembra::page_client
