#pragma once

// Script values (Emscripten build only): JSON conversion, promises and the console.
//
//   val args = to_val(Json{{"period", to_json(period)}});
//   then(invoke("read_hours", args),
//        [=](const val& reply) {
//            Result<Json> json = from_val(reply);
//            ...
//        },
//        [](const val& error) { console_error("unexpected exception", error); });

#include <emscripten/val.h>

#include <functional>
#include <string_view>
#include "tembra/core/json_value.hpp"

#include "tembra/core/result.hpp"

namespace tembra::webui {

using emscripten::val;

// A plain script value (object, array, string, number, boolean, null) for the JSON value.
val to_val(const Json& json);

// The JSON value of a script value; undefined, functions, cycles and the like are failures.
Result<Json> from_val(const val& value);

// Calls on_ok with the promise's value or on_error with its rejection reason, later, under the
// owner current now; nothing thrown by either reaches JavaScript.
void then(const val& promise, std::function<void(const val& value)> on_ok,
          std::function<void(const val& reason)> on_error);

// console.error(message) or console.error(message, detail).
void console_error(std::string_view message);
void console_error(std::string_view message, const val& detail);

}  // namespace tembra::webui
