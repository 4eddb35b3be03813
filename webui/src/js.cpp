#include "tembra/webui/js.hpp"

#include <emscripten/emscripten.h>

#include <memory>
#include <string>

#include "tembra/webui/reactive.hpp"

#include "js_interop.hpp"

using emscripten::EM_VAL;

// clang-format off
EM_JS(void, tembra_console_error, (const char* text, int size, EM_VAL detail, int has_detail), {
    if (has_detail) {
        console.error(UTF8ToString(text, size), Emval.toValue(detail));
    } else {
        console.error(UTF8ToString(text, size));
    }
});
// Writes the string's UTF-8 form into out (at most capacity bytes, enough for three per UTF-16
// unit); gives the bytes written.
EM_JS(int, tembra_encode_utf8, (EM_VAL string, char* out, int capacity), {
    var encoder = Module.tembraEncoder || (Module.tembraEncoder = new TextEncoder());
    return encoder.encodeInto(Emval.toValue(string), HEAPU8.subarray(out, out + capacity)).written;
});
// clang-format on

namespace tembra::webui {

void then(const val& promise, std::function<void(const val& value)> on_ok,
          std::function<void(const val& reason)> on_error) {
    // The two handlers belong to a root of their own, released when the promise settles: they
    // outlive the view that made the call and still run under its owner.
    Owner owner = Owner::current();
    auto handlers = std::make_shared<Root>();
    auto wrap = [owner, handlers](std::function<void(const val&)> callback) {
        return [owner, handlers, callback = std::move(callback)](const val& argument) {
            handlers->dispose();
            owner.run([&] { callback(argument); });
        };
    };
    val ok = val::undefined();
    val error = val::undefined();
    *handlers = create_root([&] {
        ok = detail::js::make_function(wrap(std::move(on_ok)));
        error = detail::js::make_function(wrap(std::move(on_error)));
    });
    promise.call<void>("then", ok, error);
}

std::string utf8_text(const val& string) {
    std::string text(string["length"].as<std::size_t>() * 3, '\0');
    int written =
        tembra_encode_utf8(string.as_handle(), text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

void console_error(std::string_view message) {
    tembra_console_error(message.data(), static_cast<int>(message.size()), nullptr, 0);
}

void console_error(std::string_view message, const val& detail) {
    tembra_console_error(message.data(), static_cast<int>(message.size()), detail.as_handle(), 1);
}

}  // namespace tembra::webui
