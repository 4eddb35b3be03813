#include "tembra/webui/js.hpp"

#include <emscripten/emscripten.h>

#include <memory>
#include <string>

#include "tembra/webui/reactive.hpp"

#include "js_interop.hpp"

using emscripten::EM_VAL;

// clang-format off
// JSON.stringify, or null for what has no JSON form (undefined, functions, cycles, BigInt).
EM_JS(EM_VAL, tembra_json_stringify, (EM_VAL value), {
    try {
        var text = JSON.stringify(Emval.toValue(value));
        return Emval.toHandle(typeof text === "string" ? text : null);
    } catch (error) {
        return Emval.toHandle(null);
    }
});
EM_JS(EM_VAL, tembra_json_parse, (const char* text, int size), {
    return Emval.toHandle(JSON.parse(UTF8ToString(text, size)));
});
EM_JS(void, tembra_console_error, (const char* text, int size, EM_VAL detail, int has_detail), {
    if (has_detail) {
        console.error(UTF8ToString(text, size), Emval.toValue(detail));
    } else {
        console.error(UTF8ToString(text, size));
    }
});
// clang-format on

namespace tembra::webui {

val to_val(const Json& json) {
    // Invalid UTF-8 in a text is replaced rather than thrown about.
    std::string text = json.dump(-1, ' ', false, Json::error_handler_t::replace);
    return val::take_ownership(tembra_json_parse(text.data(), static_cast<int>(text.size())));
}

Result<Json> from_val(const val& value) {
    val text = val::take_ownership(tembra_json_stringify(value.as_handle()));
    if (!text.isString()) {
        return fail("value has no JSON form");
    }
    Json json = Json::parse(text.as<std::string>(), nullptr, false);
    if (json.is_discarded()) {
        return fail("value has no JSON form");
    }
    return json;
}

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

void console_error(std::string_view message) {
    tembra_console_error(message.data(), static_cast<int>(message.size()), nullptr, 0);
}

void console_error(std::string_view message, const val& detail) {
    tembra_console_error(message.data(), static_cast<int>(message.size()), detail.as_handle(), 1);
}

}  // namespace tembra::webui
