#pragma once

// The page command client: the only way the page calls the back end. Every call sends its
// arguments as one JSON text (or none), and its reply, one JSON text, is parsed once and goes to a
// callback. A rejected call is a programming error: "unexpected exception" and the rejection value
// go to the console, and the callback never runs, so the operation that made the call ends there.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tembra/core/json_value.hpp"
#include "tembra/core/period.hpp"
#include "tembra/core/result.hpp"
#include "tembra/core/task_entry.hpp"

namespace tembra::page_client {

// The reply's JSON value; a reply that is not JSON text arrives discarded, which no conversion
// below accepts.
using ReplyCallback = std::function<void(const Json& reply)>;

// Calls a command that takes arguments from the page: the argument object, written once.
void invoke(std::string_view command, const Json& args, ReplyCallback on_reply);
// Calls a command that takes none: no argument text is sent at all.
void invoke(std::string_view command, ReplyCallback on_reply);

// Calls a command whose reply is a list of entries (read_hours): the reply's text is read straight
// into entries, which a long period's reply needs; one that does not convert fails with the
// conversion's message.
using EntriesCallback =
    std::function<void(Result<std::vector<core::TaskEntry>, std::string> entries)>;
void invoke_for_entries(std::string_view command, const Json& args, EntriesCallback on_reply);

// Required conversions: a reply that does not convert fails with the conversion's message.
Result<std::vector<core::Period>, std::string> periods_from_reply(const Json& reply);

// Lenient conversions, each with its fallback.
// A text reply, or nothing for any other value.
std::optional<std::string> text_from_reply(const Json& reply);
// A list of periods; a reply that does not convert counts as the empty list.
std::vector<core::Period> periods_from_reply_or_empty(const Json& reply);

// Ends an operation whose required reply did not convert: the message goes to the console.
void report_conversion_error(std::string_view command, std::string_view message);

}  // namespace tembra::page_client
