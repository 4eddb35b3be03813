#pragma once

#include <string>

namespace tembra::shell {

// The script that defines window.tembraHost for a page of the window with the label; it runs at
// document start, before the page's own scripts.
std::string host_script(const std::string& window_label);

// The name of the script message handler the host script posts to.
inline constexpr const char* kMessageChannel = "tembraHost";

}  // namespace tembra::shell
