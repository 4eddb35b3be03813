#pragma once

// The argument records of the commands, each converted into the plain script object the back end
// decodes; the member names are its argument keys.

#include <emscripten/val.h>

#include <string>
#include <vector>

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

emscripten::val to_script(const ReadArgs& args);
emscripten::val to_script(const WriteArgs& args);
emscripten::val to_script(const CreatePeriodArgs& args);
emscripten::val to_script(const ExportToClipboardArgs& args);
emscripten::val to_script(const ReadPreferenceArgs& args);
emscripten::val to_script(const WritePreferenceArgs& args);

}  // namespace tembra::page_client
