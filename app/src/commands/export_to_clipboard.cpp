#include "tembra/app/commands.hpp"

namespace tembra::app {
namespace {

// Wraps the report in a Markdown code block; the content's own line ends are left as they are.
std::string fenced_report(const std::string& content) {
    std::string text;
    text.reserve(content.size() + 10);
    text.append("```\r\n").append(content).append("\r\n```");
    return text;
}

}  // namespace

void export_to_clipboard(shell::AppHandle& handle, std::string content) {
    // A clipboard that another program holds open is not reported: the page learns nothing.
    (void)handle.write_clipboard(fenced_report(content));
}

}  // namespace tembra::app
