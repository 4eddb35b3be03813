/*
 * Reports a fatal error through a hook that can be replaced, or through the platform report when
 * no hook is set, then throws FatalError to unwind the current callback. run_guarded catches it,
 * and any other exception, at the edge of a callback.
 */
#include "tembra/webui/fatal.hpp"

#include "platform.hpp"

namespace tembra::webui {

namespace {
FatalErrorHook& hook() {
    static FatalErrorHook instance;
    return instance;
}
}  // namespace

void set_fatal_error_hook(FatalErrorHook new_hook) {
    hook() = std::move(new_hook);
}

void fatal_error(std::string_view message) {
    if (hook()) {
        hook()(message);
    } else {
        platform::report_fatal_error(message);
    }
    // Throws even after the hook returns, so code after a call to fatal_error never runs.
    throw FatalError(std::string(message));
}

void run_guarded(const std::function<void()>& callback) noexcept {
    try {
        callback();
    } catch (const FatalError&) {
        // Reported when raised; it ends this callback only.
    } catch (const std::exception& error) {
        // fatal_error always throws, and run_guarded is noexcept, so the rethrow is caught here;
        // escaping would terminate the program.
        try {
            fatal_error(std::string("uncaught exception: ") + error.what());
        } catch (...) {
        }
    } catch (...) {
        try {
            fatal_error("uncaught exception");
        } catch (...) {
        }
    }
}

}  // namespace tembra::webui
