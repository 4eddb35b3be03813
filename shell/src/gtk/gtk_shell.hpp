#pragma once

// The running GTK application: its web context, its windows by label and the application handle
// the command bodies use. Lives on the main thread; other threads reach it through the handle.

#include <webkit2/webkit2.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "../bridge.hpp"
#include "gobject_ptr.hpp"
#include "tembra/shell/engine.hpp"

namespace tembra::shell::gtk {

class GtkShell;
class ShellWindow;

// How work that runs later (posted to the loop, or on another thread) reaches the shell: it may
// be gone by then, once its loop has ended.
using ShellRef = std::weak_ptr<GtkShell* const>;

// Runs work on the main loop soon, if the shell still exists then. Any thread.
void post_to_shell(ShellRef shell, std::function<void(GtkShell&)> work);

inline constexpr const char* kScheme = "tembra";
inline constexpr const char* kOrigin = "tembra://localhost";

class GtkShell {
public:
    static Result<std::unique_ptr<GtkShell>, std::string> create(AppDescription description,
                                                                 AppSetup setup);
    ~GtkShell();

    // Runs the loop until the last window closes or quit() is called; gives the exit code.
    int run();

    // Main thread only. Refuses a label that is in use and brings that window to the front.
    Result<void, std::string> create_window(const WindowSpec& spec);
    void close_window(const std::string& label);
    void quit(int code);
    void restart_after_quit();

    const AppDescription& description() const { return m_description; }
    const Bridge& bridge() const { return *m_bridge; }
    const AppSetup& setup() const { return m_setup; }
    WebKitWebContext* context() const { return m_context.get(); }
    ShellRef ref() const { return m_self; }

    void window_destroyed(const std::string& label);
    // A window's page stopped and was loaded again: tells the user, once for the windows that
    // stopped together.
    void page_reloaded();

private:
    GtkShell(AppDescription description, AppSetup setup);

    std::shared_ptr<GtkShell* const> m_self;
    AppDescription m_description;
    AppSetup m_setup;
    GObjectPtr<WebKitWebContext> m_context;
    std::shared_ptr<AppHandle> m_handle;
    std::unique_ptr<Bridge> m_bridge;
    std::map<std::string, std::unique_ptr<ShellWindow>> m_windows;
    GMainLoop* m_loop = nullptr;
    bool m_reload_notice_open = false;
    int m_exit_code = 0;
    bool m_restart = false;
};

std::shared_ptr<AppHandle> create_gtk_app_handle(const GtkShell& shell);

// Serves the embedded assets under tembra://localhost/.
void register_asset_scheme(WebKitWebContext* context, const EmbeddedAssets& assets);

}  // namespace tembra::shell::gtk
