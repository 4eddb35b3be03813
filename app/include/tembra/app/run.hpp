#pragma once

// Start-up and shutdown of the process.

#include <cstddef>
#include <functional>
#include <memory>

#include "tembra/shell/app_description.hpp"
#include "tembra/shell/engine.hpp"

namespace tembra::app {

// The whole start-up; ends the process with the exit code (0 when the last window closed, 101
// when the application could not start). Does not return.
[[noreturn]] void run();

// The page-load hook: every page load leaves the keyboard focus in its web view.
void focus_on_page_load(shell::WebView& view);

// Runs on the description thread: builds the compiled-in description.
shell::AppDescription context_thread_body();

// What start-up is made of, so tests can replace a piece of it.
struct Startup {
    std::function<shell::AppDescription()> build_description = context_thread_body;
    std::size_t description_stack = std::size_t{8} * 1024 * 1024;
    std::function<std::unique_ptr<shell::Engine>()> create_engine;  // empty: the GTK shell
};

// Start-up up to the end of the event loop; gives the process's exit code. Failure messages go
// to standard error.
int start(const Startup& startup);

}  // namespace tembra::app
