#pragma once

// Script values (Emscripten build only): promises and the console.
//
//   then(promise,
//        [=](const val& value) { ... },
//        [](const val& error) { console_error("unexpected exception", error); });

#include <emscripten/val.h>

#include <functional>
#include <string>
#include <string_view>

namespace tembra::webui {

using emscripten::val;

// Calls on_ok with the promise's value or on_error with its rejection reason, later, under the
// owner current now; nothing thrown by either reaches JavaScript.
void then(const val& promise, std::function<void(const val& value)> on_ok,
          std::function<void(const val& reason)> on_error);

// A script string's text in UTF-8, encoded by the engine in one call (a reply's text can run to
// megabytes). Unpaired surrogates become U+FFFD.
std::string utf8_text(const val& string);

// console.error(message) or console.error(message, detail).
void console_error(std::string_view message);
void console_error(std::string_view message, const val& detail);

}  // namespace tembra::webui
