#pragma once

// JSON forms of the records. Writing is shared; reading comes in two flavours: the strict one of
// command arguments (object or array form, with the decoder messages the command layer passes on)
// and the page's lenient one for replies, which looks members up by name only.

#include <string>
#include <string_view>
#include <vector>

#include "tembra/core/json_value.hpp"

#include "tembra/core/period.hpp"
#include "tembra/core/result.hpp"
#include "tembra/core/task_entry.hpp"

namespace tembra::core {

Json to_json(DateTime time);
Json to_json(const TaskEntry& entry);
Json to_json(const std::vector<TaskEntry>& entries);
Json to_json(const Period& period);
Json to_json(const std::vector<Period>& periods);

// The "invalid type: " part of a message: "integer `5`", "string \"x\"", "map", "null", ...
std::string describe_json_value(const Json& value);
// "invalid type: <description>, expected <expected>".
std::string invalid_type_message(const Json& value, std::string_view expected);

// Command arguments.
Result<std::string, std::string> text_from_json(const Json& value);
Result<DateTime, std::string> date_time_from_json(const Json& value);
Result<TaskEntry, std::string> task_entry_from_json(const Json& value);
Result<std::vector<TaskEntry>, std::string> task_entries_from_json(const Json& value);
Result<Period, std::string> period_from_json(const Json& value);

// Command replies, read on the page: members by name only, object form only.
Result<TaskEntry, std::string> task_entry_from_reply_json(const Json& value);
Result<std::vector<TaskEntry>, std::string> task_entries_from_reply_json(const Json& value);
Result<Period, std::string> period_from_reply_json(const Json& value);
Result<std::vector<Period>, std::string> periods_from_reply_json(const Json& value);
// A list of entries straight from the reply's JSON text, without building its JSON value (a
// period's reply can hold 65,536 entries): the same outcome as task_entries_from_reply_json of
// the parsed text, where text that is not JSON counts as a discarded value.
Result<std::vector<TaskEntry>, std::string> task_entries_from_reply_text(std::string_view text);

}  // namespace tembra::core
