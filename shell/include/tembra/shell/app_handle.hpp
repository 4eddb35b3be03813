#pragma once

// The services of the shell that command bodies reach through the application handle. The GTK
// back end implements it for the running program; a headless one serves the tests.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tembra/core/result.hpp"
#include "tembra/shell/app_description.hpp"

namespace tembra::shell {

enum class DialogKind { Info, Warning, Error };

struct MessageDialog {
    std::string title;
    std::string message;
    DialogKind kind = DialogKind::Info;
    std::string first_button = "OK";
    std::optional<std::string> second_button;  // absent: a one-button message
};

class AppHandle {
public:
    virtual ~AppHandle() = default;

    virtual const AppDescription& description() const = 0;

    // The user's profile folder (the home folder here); absent when it cannot be determined.
    virtual std::optional<std::filesystem::path> profile_folder() const = 0;

    // Replaces the clipboard's content with the text.
    virtual Result<void, std::string> write_clipboard(const std::string& text) = 0;

    // Shows a native dialog, owned by no window, and returns at once: no thread waits while it is
    // open, and every window stays usable. Calls on_answer once, with true when the first button
    // was chosen (closing the dialog counts as the second): on the main thread, or at once with
    // false once the shell has closed.
    virtual void show_dialog(const MessageDialog& dialog,
                             std::function<void(bool first)> on_answer) = 0;

    // Builds a window and its web view on the main thread; blocks until it is built. Fails with a
    // message saying so when a window with the label is already open.
    virtual Result<void, std::string> create_window(const WindowSpec& spec) = 0;

    // Starts the executable again with the same arguments, then ends the process with code 0.
    virtual void restart() = 0;

    // Starts a program with arguments, without waiting for it or looking at the outcome.
    virtual void launch(const std::filesystem::path& program,
                        const std::vector<std::string>& arguments) = 0;

    // Ends the process with the code once the shell has cleaned up.
    virtual void exit(int code) = 0;
};

}  // namespace tembra::shell
