/*
 * Builds and runs the GTK application. create sets up GTK, the web context with its asset scheme,
 * the default icon, the app handle and the bridge. run opens the declared windows and runs the
 * main loop until the last window is gone or quit is called. After the loop, waiting threads are
 * released, dialogs closed, the clipboard stored and, if asked, the program started again. Later
 * work reaches the shell through weak references to m_self, which go empty when the shell is
 * destroyed.
 */
#include "gtk_shell.hpp"

#include <gtk/gtk.h>

#include "../process.hpp"
#include "main_thread.hpp"
#include "message_dialog.hpp"
#include "shell_window.hpp"
#include "tembra/shell/gtk_engine.hpp"

namespace tembra::shell::gtk {

namespace {

// The browser profile (storage, caches) lives under a folder named after the application.
GObjectPtr<WebKitWebContext> create_context(const std::string& identifier) {
    gchar* data = g_build_filename(g_get_user_data_dir(), identifier.c_str(), nullptr);
    gchar* cache = g_build_filename(g_get_user_cache_dir(), identifier.c_str(), nullptr);
    auto manager = adopt(webkit_website_data_manager_new("base-data-directory", data,
                                                         "base-cache-directory", cache, nullptr));
    g_free(data);
    g_free(cache);
    return adopt(webkit_web_context_new_with_website_data_manager(manager.get()));
}

void set_default_icon(const WindowIcon& icon) {
    // The pixels must be exactly width × height × 4 bytes of 8-bit RGBA: a 16×16 icon needs 1024
    // bytes. Any other size leaves the default icon unchanged.
    if (icon.width <= 0 || icon.height <= 0 ||
        icon.rgba.size() != static_cast<std::size_t>(icon.width) * icon.height * 4)
        return;
    GBytes* bytes = g_bytes_new(icon.rgba.data(), icon.rgba.size());
    auto pixbuf = adopt(gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, icon.width,
                                                  icon.height, icon.width * 4));
    g_bytes_unref(bytes);
    gtk_window_set_default_icon(pixbuf.get());
}

}  // namespace

void post_to_shell(ShellRef shell, std::function<void(GtkShell&)> work) {
    // The weak reference is checked when the work runs, not when it is posted, so work queued
    // before the shell's destruction is dropped.
    post_to_main([shell = std::move(shell), work = std::move(work)] {
        if (auto alive = shell.lock())
            work(**alive);
    });
}

GtkShell::GtkShell(AppDescription description, AppSetup setup)
    : m_self(std::make_shared<GtkShell* const>(this)),
      m_description(std::move(description)),
      m_setup(std::move(setup)) {}

GtkShell::~GtkShell() {
    // m_self goes first, so posted work and the handle's calls see the shell as gone before the
    // windows are destroyed.
    m_self.reset();
    m_windows.clear();
    if (m_loop)
        g_main_loop_unref(m_loop);
}

Result<std::unique_ptr<GtkShell>, std::string> GtkShell::create(AppDescription description,
                                                                AppSetup setup) {
    // Before any thread of GTK's reads the environment.
    apply_gtk_engine_options();
    if (!gtk_init_check(nullptr, nullptr))
        return fail("cannot open the display");
    mark_main_thread();
    // new, not make_unique, because the constructor is private.
    std::unique_ptr<GtkShell> shell(new GtkShell(std::move(description), std::move(setup)));
    shell->m_context = create_context(shell->m_description.identifier);
    register_asset_scheme(shell->m_context.get(), shell->m_description.assets);
    set_default_icon(shell->m_description.icon);
    // The handle and the bridge come last. The handle takes ref(), and the bridge keeps a
    // reference to m_description, which stays put because the shell lives on the heap.
    shell->m_handle = create_gtk_app_handle(*shell);
    shell->m_bridge =
        std::make_unique<Bridge>(shell->m_description, shell->m_setup.commands, shell->m_handle);
    return shell;
}

int GtkShell::run() {
    m_loop = g_main_loop_new(nullptr, FALSE);
    // A window that fails to open is reported and the others still open; with none open the loop
    // never runs.
    for (const auto& spec : m_description.windows)
        if (auto created = create_window(spec); !created)
            g_printerr("%s\n", created.error().c_str());
    if (!m_windows.empty())
        g_main_loop_run(m_loop);
    // Nothing serves other threads from here on: whoever waits for the loop, or for a dialog's
    // answer, is released now.
    close_main_thread();
    close_message_dialogs();

    // What the user copied stays available after we are gone, where a clipboard manager runs.
    gtk_clipboard_store(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    m_windows.clear();
    // restart_after_quit sets this flag and quits with 0, so a restart spawns the new process and
    // this one still exits with code 0. A failed spawn is only reported.
    if (m_restart)
        if (auto started = respawn_self(); !started)
            g_printerr("%s\n", started.error().c_str());
    return m_exit_code;
}

Result<void, std::string> GtkShell::create_window(const WindowSpec& spec) {
    if (auto open = m_windows.find(spec.label); open != m_windows.end()) {
        open->second->present();
        return fail("a window with the label \"" + spec.label + "\" already exists");
    }
    // Every window after the first is related to the web view of the map's first window, so all
    // windows share one web process, as page_reloaded assumes.
    WebKitWebView* related = m_windows.empty() ? nullptr : m_windows.begin()->second->web_view();
    auto window = std::make_unique<ShellWindow>(*this, spec, related);
    auto* shown = window.get();
    m_windows.emplace(spec.label, std::move(window));
    shown->show();
    return success;
}

void GtkShell::close_window(const std::string& label) {
    // Destroying the window removes it through window_destroyed.
    if (auto open = m_windows.find(label); open != m_windows.end())
        open->second.reset();
    window_destroyed(label);
}

void GtkShell::window_destroyed(const std::string& label) {
    if (auto open = m_windows.find(label); open != m_windows.end()) {
        // The window is moved out before the erase, so it is destroyed once the map no longer
        // holds it; a destroy that calls back in then finds no entry.
        auto window = std::move(open->second);
        m_windows.erase(open);
    }
    if (m_windows.empty() && m_loop)
        g_main_loop_quit(m_loop);
}

void GtkShell::page_reloaded() {
    // The windows share one web process, so they stop together; one notice tells of all of them.
    if (m_reload_notice_open)
        return;
    // The flag clears when the notice is answered or destroyed, if the shell still exists; until
    // then further reloads show nothing.
    m_reload_notice_open = true;
    MessageDialog notice;
    notice.kind = DialogKind::Warning;
    notice.title = "Windows reloaded";
    notice.message =
        "The windows stopped working and were loaded again. Changes that were not saved are lost.";
    open_message_dialog(notice, [shell = ref()](bool) {
        if (auto alive = shell.lock())
            (*alive)->m_reload_notice_open = false;
    });
}

void GtkShell::quit(int code) {
    m_exit_code = code;
    if (m_loop)
        g_main_loop_quit(m_loop);
}

void GtkShell::restart_after_quit() {
    m_restart = true;
    quit(0);
}

}  // namespace tembra::shell::gtk
