#pragma once

// Script values (Emscripten build only): promises and the console.
//
//   then(promise,
//        [=](const val& value) { ... },
//        [](const val& error) { console_error("unexpected exception", error); });

#include <emscripten/val.h>

#include <functional>
#include <string_view>

namespace tembra::webui {

using emscripten::val;

// Calls on_ok with the promise's value or on_error with its rejection reason, later, under the
// owner current now; nothing thrown by either reaches JavaScript.
void then(const val& promise, std::function<void(const val& value)> on_ok,
          std::function<void(const val& reason)> on_error);

// console.error(message) or console.error(message, detail).
void console_error(std::string_view message);
void console_error(std::string_view message, const val& detail);

}  // namespace tembra::webui
