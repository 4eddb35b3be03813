/*
 * Decides whether a page may run a command: only a local page whose window label matches a pattern
 * of some grant listed for that command passes, and every refusal has the same text.
 */
#include "tembra/shell/grants.hpp"

#include <fnmatch.h>

#include <algorithm>

#include "tembra/core/message_quote.hpp"

namespace tembra::shell {

namespace {

// fnmatch with no flags, so the pattern "main*" matches the labels "main" and "main-2"; the copy
// supplies the terminating null.
bool matches(const std::string& pattern, std::string_view label) {
    return fnmatch(pattern.c_str(), std::string(label).c_str(), 0) == 0;
}

}  // namespace

Result<void, std::string> check_grant(const GrantTable& table, std::string_view command,
                                      std::string_view window_label, PageOrigin origin) {
    auto found = table.find(command);
    // A key of the table is a name of ours; any other came from the page and is quoted.
    auto refusal =
        fail("Command " +
             (found == table.end() ? core::quote_for_message(command) : std::string(command)) +
             " not allowed by ACL");
    // An unknown command or a page that is not local is refused without scanning any grant.
    if (origin != PageOrigin::Local || found == table.end())
        return refusal;
    bool granted = std::any_of(found->second.begin(), found->second.end(), [&](const Grant& grant) {
        return std::any_of(
            grant.windows.begin(), grant.windows.end(),
            [&](const std::string& pattern) { return matches(pattern, window_label); });
    });
    if (!granted)
        return refusal;
    return success;
}

}  // namespace tembra::shell
