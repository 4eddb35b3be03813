#include <gtk/gtk.h>

#include <chrono>
#include <future>
#include <memory>

#include "../process.hpp"
#include "gtk_shell.hpp"
#include "main_thread.hpp"
#include "message_dialog.hpp"

namespace tembra::shell::gtk {

namespace {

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
        // Once the shell has closed nobody can answer: that counts as closing the dialog.
        if (m_shell.expired())
            return false;
        auto answer = std::make_shared<std::promise<bool>>();
        auto answered = answer->get_future();
        post_to_main([shell = m_shell, dialog, answer] {
            if (shell.expired())
                return answer->set_value(false);
            open_message_dialog(dialog, [answer](bool first) { answer->set_value(first); });
        });
        // On the main thread the loop has to go on for the answer to come.
        if (on_main_thread())
            while (answered.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                g_main_context_iteration(nullptr, TRUE);
        return answered.get();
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
