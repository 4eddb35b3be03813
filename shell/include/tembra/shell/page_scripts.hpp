#pragma once

// The page-side scripts of the platform services (clipboard, dialogs, process, links, updater).
// Each checks that the shell's global object exists and adds a member for its service.

#include <string>
#include <vector>

namespace tembra::shell {

std::vector<std::string> platform_page_scripts();

}  // namespace tembra::shell
