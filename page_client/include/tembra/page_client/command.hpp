#pragma once

// The page command client: the only way the page calls the back end. Every call is sent with one
// argument object (or none), and its reply goes to a callback. A rejected call is a programming
// error: "unexpected exception" and the rejection value go to the console, and the callback never
// runs, so the operation that made the call ends there.

#include <emscripten/val.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tembra/core/period.hpp"
#include "tembra/core/result.hpp"
#include "tembra/core/task_entry.hpp"

namespace tembra::page_client {

using ReplyCallback = std::function<void(emscripten::val reply)>;

// Calls a command that takes arguments from the page.
void invoke(std::string_view command, emscripten::val args, ReplyCallback on_reply);
// Calls a command that takes none: no argument object is sent at all.
void invoke(std::string_view command, ReplyCallback on_reply);

// Required conversions: a reply that does not convert fails with the conversion's message.
Result<std::vector<core::Period>, std::string> periods_from_reply(const emscripten::val& reply);
Result<std::vector<core::TaskEntry>, std::string> task_entries_from_reply(
    const emscripten::val& reply);

// Lenient conversions, each with its fallback.
// A text reply, or nothing for any other value.
std::optional<std::string> text_from_reply(const emscripten::val& reply);
// A list of periods; a reply that does not convert counts as the empty list.
std::vector<core::Period> periods_from_reply_or_empty(const emscripten::val& reply);

// Ends an operation whose required reply did not convert: the message goes to the console.
void report_conversion_error(std::string_view command, std::string_view message);

}  // namespace tembra::page_client
