/*
 * Converts each command's argument record into the JSON object the back end decodes, one key per
 * field. Periods and entries go through core's own conversions, and texts go in as JSON strings.
 */
#include "tembra/page_client/command_args.hpp"

#include "tembra/core/json.hpp"

namespace tembra::page_client {

Json to_json(const ReadArgs& args) {
    return Json{{"period", core::to_json(args.period)}};
}

Json to_json(const WriteArgs& args) {
    // Both keys sit in one object, and the whole entry list goes under "entries".
    return Json{{"period", core::to_json(args.period)}, {"entries", core::to_json(args.entries)}};
}

Json to_json(const CreatePeriodArgs& args) {
    return Json{{"name", args.name}};
}

Json to_json(const ExportToClipboardArgs& args) {
    return Json{{"content", args.content}};
}

Json to_json(const ReadPreferenceArgs& args) {
    return Json{{"identifier", args.identifier}};
}

Json to_json(const WritePreferenceArgs& args) {
    // The field default_value is sent under the key "default".
    return Json{
        {"identifier", args.identifier}, {"value", args.value}, {"default", args.default_value}};
}

}  // namespace tembra::page_client
