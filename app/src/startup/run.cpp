/*
 * Starts the application. It builds the description on a thread of its own, creates the engine the
 * caller supplies or else the GTK one, and runs it with invoke_handler as the command handler. On
 * any failure it prints the error and gives exit code 101.
 */
#include "tembra/app/run.hpp"

#include <cstdlib>
#include <iostream>

#include "run_context.hpp"
#include "tembra/app/invoke_handler.hpp"
#include "tembra/shell/gtk_engine.hpp"

namespace tembra::app {

namespace {

constexpr int kStartFailed = 101;

}  // namespace

void focus_on_page_load(shell::WebView& view) {
    (void)view.focus();
}

int start(const Startup& startup) {
    auto description =
        build_description_on_thread(startup.build_description, startup.description_stack);
    if (!description) {
        std::cerr << description.error() << '\n';
        return kStartFailed;
    }
    auto engine = startup.create_engine ? startup.create_engine() : shell::create_gtk_engine();
    shell::AppSetup setup{invoke_handler, focus_on_page_load};
    auto ran = engine->run(std::move(description).value(), std::move(setup));
    // Runs whether or not the loop succeeded, so pool tasks end before the result is reported.
    finish_async_commands();
    if (!ran) {
        std::cerr << "error while running the tembra application: " << ran.error() << '\n';
        return kStartFailed;
    }
    return ran.value();
}

void run() {
    // Exits with start's code, so the process status is the engine's result or 101.
    std::exit(start(Startup{}));
}

}  // namespace tembra::app
