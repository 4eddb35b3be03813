#include <gtk/gtk.h>

#include "../process.hpp"
#include "gtk_shell.hpp"
#include "main_thread.hpp"

namespace tembra::shell::gtk {

namespace {

GtkMessageType message_type(DialogKind kind) {
    switch (kind) {
        case DialogKind::Warning:
            return GTK_MESSAGE_WARNING;
        case DialogKind::Error:
            return GTK_MESSAGE_ERROR;
        case DialogKind::Info:
            break;
    }
    return GTK_MESSAGE_INFO;
}

// Every GTK call happens on the main thread; callers elsewhere wait for it there. Command bodies
// may keep the handle, and call it, after the shell has closed: it then does nothing.
class GtkAppHandle final : public AppHandle {
public:
    explicit GtkAppHandle(const GtkShell& shell)
        : m_description(shell.description()), m_shell(shell.ref()) {}

    const AppDescription& description() const override { return m_description; }

    std::optional<std::filesystem::path> profile_folder() const override {
        const char* home = g_get_home_dir();
        if (!home || !*home)
            return std::nullopt;
        return std::filesystem::path(home);
    }

    Result<void, std::string> write_clipboard(const std::string& text) override {
        run_on_main([&] {
            GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
            gtk_clipboard_set_text(clipboard, text.data(), static_cast<gint>(text.size()));
            gtk_clipboard_set_can_store(clipboard, nullptr, 0);
        });
        return success;
    }

    bool show_dialog(const MessageDialog& dialog) override {
        bool first = false;
        // On the main thread gtk_dialog_run spins a loop of its own, so the page stays painted.
        run_on_main([&] {
            GtkWidget* widget =
                gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, message_type(dialog.kind),
                                       GTK_BUTTONS_NONE, "%s", dialog.message.c_str());
            gtk_window_set_title(GTK_WINDOW(widget), dialog.title.c_str());
            if (dialog.second_button)
                gtk_dialog_add_button(GTK_DIALOG(widget), dialog.second_button->c_str(),
                                      GTK_RESPONSE_REJECT);
            gtk_dialog_add_button(GTK_DIALOG(widget), dialog.first_button.c_str(),
                                  GTK_RESPONSE_ACCEPT);
            gtk_dialog_set_default_response(GTK_DIALOG(widget), GTK_RESPONSE_ACCEPT);
            first = gtk_dialog_run(GTK_DIALOG(widget)) == GTK_RESPONSE_ACCEPT;
            gtk_widget_destroy(widget);
        });
        return first;
    }

    Result<void, std::string> create_window(const WindowSpec& spec) override {
        Result<void, std::string> created = fail(std::string("the application is closing"));
        run_on_main([&] {
            if (auto shell = m_shell.lock())
                created = (*shell)->create_window(spec);
        });
        return created;
    }

    void restart() override {
        run_on_main([&] {
            if (auto shell = m_shell.lock())
                (*shell)->restart_after_quit();
        });
    }

    void launch(const std::filesystem::path& program,
                const std::vector<std::string>& arguments) override {
        (void)spawn_detached(program, arguments);
    }

    void exit(int code) override {
        post_to_shell(m_shell, [code](GtkShell& shell) { shell.quit(code); });
    }

private:
    const AppDescription m_description;
    const ShellRef m_shell;
};

}  // namespace

std::shared_ptr<AppHandle> create_gtk_app_handle(const GtkShell& shell) {
    return std::make_shared<GtkAppHandle>(shell);
}

}  // namespace tembra::shell::gtk
