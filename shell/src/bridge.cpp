/*
 * Turns a message posted by a page into a command call answered through its Responder. dispatch
 * checks the message shape, writes console messages to standard error, parses the argument text
 * under a depth limit, then hands "platform" messages to dispatch_platform and the rest to the
 * application's handler. dispatch_platform checks the grant table before acting on the calling
 * window and resolves with null on success; each failure along the way rejects with a message.
 */
#include "bridge.hpp"

#include <array>
#include <cstdio>

#include "tembra/core/message_quote.hpp"

namespace tembra::shell {

namespace {

// The page's messages are a few levels deep; copying or writing out a value walks it recursively,
// so a deeper one could run the stack out.
constexpr int MAX_MESSAGE_DEPTH = 64;

// Parses the arguments, or marks them too deep. Values below the limit are dropped as the parser
// meets them, so the parsed value itself never grows deep.
Json parse_arguments(std::string_view text, bool& too_deep) {
    // Reset here, so the caller's flag never carries over from an earlier message.
    too_deep = false;
    // An object or array opened at depth MAX_MESSAGE_DEPTH or deeper sets the flag; from then on
    // the callback returns false for every event, so the rest is dropped.
    auto within_limit = [&too_deep](int depth, Json::parse_event_t event, Json&) {
        const bool opens =
            event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        if (opens && depth >= MAX_MESSAGE_DEPTH)
            too_deep = true;
        return !too_deep;
    };
    // Exceptions are off, so malformed text gives a discarded value instead of throwing; dispatch
    // checks is_discarded.
    return Json::parse(text, within_limit, false);
}

std::string not_found(const std::string& name) {
    return "command " + core::quote_for_message(name) + " not found";
}

Result<std::string, std::string> text_argument(const Json& args, const char* key,
                                               const std::string& command) {
    // A missing key or a non-string value fails; for set-title with {"title": 5} the message is
    // "invalid args `title` for command `window/set-title`: expected a string".
    auto found = args.find(key);
    if (found == args.end() || !found->is_string())
        return fail("invalid args `" + std::string(key) + "` for command `" + command +
                    "`: expected a string");
    return found->get<std::string>();
}

// Standard error is where a user who starts the application from a terminal looks; the native
// side's own failures go there too.
void write_page_error(const std::string& window_label, const std::string& text) {
    std::string line = "tembra [" + window_label + "]: " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

bool is_external_link(std::string_view uri) {
    static constexpr std::array<std::string_view, 3> schemes{"http://", "https://", "mailto:"};
    for (auto scheme : schemes)
        if (uri.size() > scheme.size() && uri.substr(0, scheme.size()) == scheme)
            return true;
    return false;
}

void Bridge::dispatch(const PageMessage& message, WindowPort& window, Responder responder) const {
    if (!message.name) {
        responder.reject("malformed message from the page");
        return;
    }
    // Console messages skip argument parsing; absent args print an empty text, and the call
    // resolves with null.
    if (message.kind == "console") {
        write_page_error(window.spec().label, message.args.value_or(""));
        responder.resolve(nullptr);
        return;
    }
    const std::string& name = *message.name;
    bool too_deep = false;
    // Absent args become an empty object, so a command without arguments passes the object check
    // below.
    Json args = message.args ? parse_arguments(*message.args, too_deep) : Json::object();
    if (too_deep) {
        responder.reject("the message from the page is nested too deeply");
        return;
    }
    if (args.is_discarded()) {
        responder.reject("malformed message from the page");
        return;
    }
    // Text such as "[1,2]" parses but is refused here.
    if (!args.is_object()) {
        responder.reject("the arguments of command " + core::quote_for_message(name) +
                         " are not an object");
        return;
    }
    if (message.kind == "platform") {
        dispatch_platform(name, args, window, responder);
        return;
    }

    // If the handler returns false it has left the request untouched, so its responder is still
    // here to be rejected as not found.
    CommandRequest request{name, std::move(args), m_handle, window.spec().label,
                           std::move(responder)};
    if (!m_commands(request))
        request.responder.reject(not_found(name));
}

void Bridge::dispatch_platform(const std::string& name, const Json& args, WindowPort& window,
                               Responder& responder) const {
    // Checked before any action, with the window's origin, so a command not granted to this window
    // and page is refused before it touches the window.
    auto allowed = check_grant(m_description.grants, name, window.spec().label, window.origin());
    if (!allowed) {
        responder.reject(allowed.error());
        return;
    }
    if (name == "window/close") {
        window.close();
    } else if (name == "window/minimize") {
        window.minimize();
    } else if (name == "window/toggle-maximized" || name == "window/drag-maximize-toggle") {
        // A window that cannot be maximized is left unchanged, and the call still resolves.
        if (window.spec().maximizable)
            window.toggle_maximized();
    } else if (name == "window/set-title") {
        auto title = text_argument(args, "title", name);
        if (!title) {
            responder.reject(title.error());
            return;
        }
        window.set_title(title.value());
    } else if (name == "window/begin-move") {
        window.begin_move();
    } else if (name == "link/open") {
        auto uri = text_argument(args, "url", name);
        if (!uri) {
            responder.reject(uri.error());
            return;
        }
        // Only http, https and mailto addresses are handed to open_link.
        if (!is_external_link(uri.value())) {
            responder.reject("only http, https and mailto links open outside the application");
            return;
        }
        if (auto opened = window.open_link(uri.value()); !opened) {
            responder.reject(opened.error());
            return;
        }
    } else {
        responder.reject(not_found(name));
        return;
    }
    // Reached only by the platform commands that did not reject above; each resolves with null.
    responder.resolve(nullptr);
}

}  // namespace tembra::shell
