#pragma once

// The shell as the application sees it: run a description with a command handler and a page-load
// hook. Each back end (GTK here) implements the protected hooks in a file of its own.

#include <functional>
#include <memory>
#include <string>

#include "tembra/core/result.hpp"
#include "tembra/shell/app_description.hpp"
#include "tembra/shell/command.hpp"

namespace tembra::shell {

// A window's web view, as the page-load hook sees it.
class WebView {
public:
    virtual ~WebView() = default;
    virtual const std::string& window_label() const = 0;
    // Moves the keyboard focus into the web view.
    virtual Result<void, std::string> focus() = 0;
};

// Called for every page-load event of every web view.
using PageLoadHook = std::function<void(WebView&)>;

struct AppSetup {
    CommandHandler commands;
    PageLoadHook on_page_load;
};

class Engine {
public:
    virtual ~Engine() = default;

    // Opens the description's windows and runs the event loop until the last window closes or
    // the application asks to exit; gives the exit code, or an error when the application
    // cannot be built or run.
    Result<int, std::string> run(AppDescription description, AppSetup setup);

protected:
    virtual Result<int, std::string> run_impl(AppDescription description, AppSetup setup) = 0;
};

}  // namespace tembra::shell
