#pragma once

// Which windows' pages may call which platform command. The application's own commands are not
// listed: every window may call them.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tembra/core/result.hpp"

namespace tembra::shell {

// Where the calling page was loaded from.
enum class PageOrigin { Local, Remote };

struct Grant {
    std::vector<std::string> windows;   // shell-style wildcard patterns of window labels
    std::vector<std::string> webviews;  // web-view label patterns; unused by every grant we ship
};

// Platform command key ("service/command") to its grants; a command may hold several.
using GrantTable = std::map<std::string, std::vector<Grant>, std::less<>>;

// Allows the call when a grant of the command names the window and the page is our own.
// Refuses with "Command <key> not allowed by ACL" otherwise; a key the table lacks is quoted.
Result<void, std::string> check_grant(const GrantTable& table, std::string_view command,
                                      std::string_view window_label, PageOrigin origin);

}  // namespace tembra::shell
