#include "tembra/page_client/command_args.hpp"

#include "tembra/core/json.hpp"
#include "tembra/webui/js.hpp"

namespace tembra::page_client {

using emscripten::val;

namespace {

// Members are set one by one so the object carries them in the records' field order.
val object(std::initializer_list<std::pair<const char*, val>> members) {
    val result = val::object();
    for (const auto& [name, value] : members) {
        result.set(name, value);
    }
    return result;
}

val text(const std::string& value) {
    return val(value);
}

}  // namespace

val to_script(const ReadArgs& args) {
    return object({{"period", webui::to_val(core::to_json(args.period))}});
}

val to_script(const WriteArgs& args) {
    return object({{"period", webui::to_val(core::to_json(args.period))},
                   {"entries", webui::to_val(core::to_json(args.entries))}});
}

val to_script(const CreatePeriodArgs& args) {
    return object({{"name", text(args.name)}});
}

val to_script(const ExportToClipboardArgs& args) {
    return object({{"content", text(args.content)}});
}

val to_script(const ReadPreferenceArgs& args) {
    return object({{"identifier", text(args.identifier)}});
}

val to_script(const WritePreferenceArgs& args) {
    return object({{"identifier", text(args.identifier)},
                   {"value", text(args.value)},
                   {"default", text(args.default_value)}});
}

}  // namespace tembra::page_client
