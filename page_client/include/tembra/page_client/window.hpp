#pragma once

// The current window, as the shell's page-side object offers it. Looked up afresh for every use;
// the page keeps no window handle in its state.

#include <emscripten/val.h>

#include <functional>
#include <string>
#include <string_view>

namespace tembra::page_client {

class WebviewWindow {
public:
    explicit WebviewWindow(emscripten::val window) : m_window(std::move(window)) {}

    // Each starts the shell's request and returns at once; the outcome is never looked at.
    void close() const;
    void minimize() const;
    void toggle_maximize() const;

    // Asks the shell to set the native title; on_answer runs once the shell has answered, whether
    // it did so or refused.
    void set_title(const std::string& title, std::function<void()> on_answer) const;

    // The member "label" by a plain lookup: undefined when missing.
    emscripten::val label() const;

private:
    emscripten::val m_window;
};

WebviewWindow get_current_window();

// Whether the page runs in the window with exactly this label. A label that is not text is a
// fatal error.
bool current_window_is(std::string_view label);

}  // namespace tembra::page_client
