#pragma once

// An application handle without a display, for tests: it records what the command bodies ask of
// the platform and answers dialogs from a script, at once.

#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tembra/shell/app_handle.hpp"

namespace tembra::shell {

enum class DialogAnswer { FirstButton, SecondButton, Closed };

enum class ClipboardAccess { Available, Held };  // Held: another program keeps it open

struct Launch {
    std::filesystem::path program;
    std::vector<std::string> arguments;
};

// What the bodies did through the handle, in the order they did it.
struct PlatformRecord {
    std::vector<std::string> clipboard_writes;
    std::vector<WindowSpec> windows;  // every window built, in order
    std::vector<std::string> window_failures;
    std::vector<MessageDialog> dialogs;
    int restarts = 0;
    std::vector<int> exits;
    std::vector<Launch> launches;
};

class HeadlessAppHandle final : public AppHandle {
public:
    HeadlessAppHandle(AppDescription description, std::optional<std::filesystem::path> profile);

    // Answers for the next dialogs, in order; once they run out a dialog counts as closed.
    void script_dialogs(std::vector<DialogAnswer> answers);
    void set_clipboard(ClipboardAccess access);
    // Marks a window as open without recording it, as if the user had opened it earlier.
    void open_window(const std::string& label);
    void close_window(const std::string& label);

    PlatformRecord record() const;

    const AppDescription& description() const override { return m_description; }
    std::optional<std::filesystem::path> profile_folder() const override { return m_profile; }
    Result<void, std::string> write_clipboard(const std::string& text) override;
    void show_dialog(const MessageDialog& dialog,
                     std::function<void(bool first)> on_answer) override;
    Result<void, std::string> create_window(const WindowSpec& spec) override;
    void restart() override;
    void launch(const std::filesystem::path& program,
                const std::vector<std::string>& arguments) override;
    void exit(int code) override;

private:
    const AppDescription m_description;
    const std::optional<std::filesystem::path> m_profile;

    // Bodies of asynchronous commands call in from runtime workers.
    mutable std::mutex m_mutex;
    std::deque<DialogAnswer> m_answers;
    ClipboardAccess m_clipboard = ClipboardAccess::Available;
    std::set<std::string> m_open_windows;
    PlatformRecord m_record;
};

}  // namespace tembra::shell
