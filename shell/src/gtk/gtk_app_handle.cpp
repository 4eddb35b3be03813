#include <gtk/gtk.h>

#include <memory>
#include <utility>

#include "../process.hpp"
#include "gtk_shell.hpp"
#include "main_thread.hpp"
#include "message_dialog.hpp"

namespace tembra::shell::gtk {

namespace {

constexpr const char* kClosing = "the application is closing";

// Every GTK call happens on the main thread; callers elsewhere wait for it there. Command bodies
// may keep the handle, and call it, after the shell has closed: it then does nothing, at once.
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
        const bool written = run_on_main([&] {
            GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
            gtk_clipboard_set_text(clipboard, text.data(), static_cast<gint>(text.size()));
            gtk_clipboard_set_can_store(clipboard, nullptr, 0);
        });
        if (!written)
            return fail(std::string(kClosing));
        return success;
    }

    void show_dialog(const MessageDialog& dialog,
                     std::function<void(bool first)> on_answer) override {
        // Once the shell has closed nobody can answer: that counts as closing the dialog. A dialog
        // still open when the loop ends is closed then.
        const bool opened = run_on_main([&] {
            if (m_shell.expired())
                return std::exchange(on_answer, nullptr)(false);
            open_message_dialog(dialog, std::exchange(on_answer, nullptr));
        });
        if (!opened)
            on_answer(false);
    }

    Result<void, std::string> create_window(const WindowSpec& spec) override {
        Result<void, std::string> created = fail(std::string(kClosing));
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
        // An update installer that finished downloading after the last window closed is not
        // started: the user has left the application.
        if (m_shell.expired())
            return;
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
