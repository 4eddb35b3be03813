#pragma once

// Fatal errors of the page: conditions the program treats as impossible (a missing context, a
// reactive cycle). The hook reports the message (the console on the page, standard error natively)
// and fatal_error() then ends the operation in progress by unwinding to the nearest callback
// boundary (event handler, local task, promise callback, mount), which swallows it.

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace tembra::webui {

using FatalErrorHook = std::function<void(std::string_view message)>;

// Replaces the hook; an empty hook restores the default (console.error on the page, stderr
// natively).
void set_fatal_error_hook(FatalErrorHook hook);

// The exception that carries a reported fatal error to the callback boundary.
class FatalError : public std::exception {
public:
    explicit FatalError(std::string message) : m_message(std::move(message)) {}
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

// Reports the message through the hook, then ends the current operation.
[[noreturn]] void fatal_error(std::string_view message);

// Runs a callback at a boundary to the event loop: a fatal error ends only this callback, and any
// other exception is reported through the hook instead of escaping into JavaScript.
void run_guarded(const std::function<void()>& callback) noexcept;

}  // namespace tembra::webui
