/*
 * Wraps the shell's page-side window object taken from tembraHost.window. Each request calls the
 * method of the same name on it and gets a promise back. close, minimize and toggle_maximize drop
 * both outcomes, while set_title runs its callback whichever way the promise settles.
 */
#include "tembra/page_client/window.hpp"

#include "tembra/webui/fatal.hpp"
#include "tembra/webui/js.hpp"

namespace tembra::page_client {

using emscripten::val;

namespace {

// The shell answers every request with a promise; a refusal is expected and not an error here.
void ignore_outcome(const val& promise) {
    // Both handlers are empty, so a refusal does not reach the console as an unhandled rejection.
    webui::then(
        promise, [](const val&) {}, [](const val&) {});
}

}  // namespace

void WebviewWindow::close() const {
    ignore_outcome(m_window.call<val>("close"));
}

void WebviewWindow::minimize() const {
    ignore_outcome(m_window.call<val>("minimize"));
}

void WebviewWindow::toggle_maximize() const {
    ignore_outcome(m_window.call<val>("toggle_maximize"));
}

void WebviewWindow::set_title(const std::string& title, std::function<void()> on_answer) const {
    val promise = m_window.call<val>("set_title", val(title));
    // on_answer is copied into both handlers, because the promise settles one way or the other.
    webui::then(
        promise, [on_answer](const val&) { on_answer(); },
        [on_answer](const val&) { on_answer(); });
}

val WebviewWindow::label() const {
    // Without a window object the lookup would index undefined. Returning undefined instead makes
    // current_window_is treat the missing window as a non-text label.
    if (m_window.isUndefined() || m_window.isNull()) {
        return val::undefined();
    }
    return m_window["label"];
}

WebviewWindow get_current_window() {
    return WebviewWindow(val::global("tembraHost")["window"]);
}

bool current_window_is(std::string_view label) {
    val current = get_current_window().label();
    if (!current.isString()) {
        webui::fatal_error("window label is not text");
    }
    // A byte-for-byte comparison, so "Main" is not "main".
    return current.as<std::string>() == label;
}

}  // namespace tembra::page_client
