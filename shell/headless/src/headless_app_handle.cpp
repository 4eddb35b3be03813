#include "tembra/shell/headless_app_handle.hpp"

#include <utility>

namespace tembra::shell {

HeadlessAppHandle::HeadlessAppHandle(AppDescription description,
                                     std::optional<std::filesystem::path> profile)
    : m_description(std::move(description)), m_profile(std::move(profile)) {}

void HeadlessAppHandle::script_dialogs(std::vector<DialogAnswer> answers) {
    std::lock_guard lock(m_mutex);
    m_answers.insert(m_answers.end(), answers.begin(), answers.end());
}

void HeadlessAppHandle::set_clipboard(ClipboardAccess access) {
    std::lock_guard lock(m_mutex);
    m_clipboard = access;
}

void HeadlessAppHandle::open_window(const std::string& label) {
    std::lock_guard lock(m_mutex);
    m_open_windows.insert(label);
}

void HeadlessAppHandle::close_window(const std::string& label) {
    std::lock_guard lock(m_mutex);
    m_open_windows.erase(label);
}

PlatformRecord HeadlessAppHandle::record() const {
    std::lock_guard lock(m_mutex);
    return m_record;
}

Result<void, std::string> HeadlessAppHandle::write_clipboard(const std::string& text) {
    std::lock_guard lock(m_mutex);
    if (m_clipboard == ClipboardAccess::Held)
        return fail("the clipboard is held by another program");
    m_record.clipboard_writes.push_back(text);
    return success;
}

void HeadlessAppHandle::show_dialog(const MessageDialog& dialog,
                                    std::function<void(bool first)> on_answer) {
    // Defaults to false, so a dialog with no scripted answer left, or with SecondButton or Closed,
    // reports the second button.
    bool first = false;
    {
        std::lock_guard lock(m_mutex);
        m_record.dialogs.push_back(dialog);
        if (!m_answers.empty()) {
            first = m_answers.front() == DialogAnswer::FirstButton;
            m_answers.pop_front();
        }
    }
    // Outside the lock: what the answer does may call the handle again.
    on_answer(first);
}

Result<void, std::string> HeadlessAppHandle::create_window(const WindowSpec& spec) {
    std::lock_guard lock(m_mutex);
    // Fails when the label is already open, whether marked by open_window or by an earlier
    // create_window; the failure message is recorded instead of the spec. A successful call also
    // marks the label open, so a second create with the same label fails.
    if (!m_open_windows.insert(spec.label).second) {
        std::string message = "a window with the label \"" + spec.label + "\" already exists";
        m_record.window_failures.push_back(message);
        return fail(std::move(message));
    }
    m_record.windows.push_back(spec);
    return success;
}

void HeadlessAppHandle::restart() {
    std::lock_guard lock(m_mutex);
    ++m_record.restarts;
}

void HeadlessAppHandle::launch(const std::filesystem::path& program,
                               const std::vector<std::string>& arguments) {
    std::lock_guard lock(m_mutex);
    m_record.launches.push_back({program, arguments});
}

void HeadlessAppHandle::exit(int code) {
    std::lock_guard lock(m_mutex);
    m_record.exits.push_back(code);
}

}  // namespace tembra::shell
