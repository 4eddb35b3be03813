#include "tembra/shell/grants.hpp"

#include <fnmatch.h>

#include <algorithm>

namespace tembra::shell {

namespace {

bool matches(const std::string& pattern, std::string_view label) {
    return fnmatch(pattern.c_str(), std::string(label).c_str(), 0) == 0;
}

}  // namespace

Result<void, std::string> check_grant(const GrantTable& table, std::string_view command,
                                      std::string_view window_label, PageOrigin origin) {
    auto refusal = fail("Command " + std::string(command) + " not allowed by ACL");
    if (origin != PageOrigin::Local)
        return refusal;
    auto found = table.find(command);
    if (found == table.end())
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
