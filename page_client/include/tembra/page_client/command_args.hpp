#pragma once

// The argument records of the commands, each converted into the JSON object the back end decodes;
// the member names are its argument keys, in the records' field order.

#include <string>
#include <vector>

#include "tembra/core/json_value.hpp"
#include "tembra/core/period.hpp"
#include "tembra/core/task_entry.hpp"

namespace tembra::page_client {

struct ReadArgs {
    core::Period period;
};

struct WriteArgs {
    core::Period period;
    std::vector<core::TaskEntry> entries;
};

struct CreatePeriodArgs {
    std::string name;
};

struct ExportToClipboardArgs {
    std::string content;
};

struct ReadPreferenceArgs {
    std::string identifier;
};

struct WritePreferenceArgs {
    std::string identifier;
    std::string value;
    std::string default_value;  // sent as "default"
};

Json to_json(const ReadArgs& args);
Json to_json(const WriteArgs& args);
Json to_json(const CreatePeriodArgs& args);
Json to_json(const ExportToClipboardArgs& args);
Json to_json(const ReadPreferenceArgs& args);
Json to_json(const WritePreferenceArgs& args);

}  // namespace tembra::page_client
