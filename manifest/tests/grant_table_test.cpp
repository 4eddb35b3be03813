/*
 * Tests the command grants that grant_table() builds, always through shell::check_grant. One test
 * checks that every command the shell's bridge issues is granted to "main". A table of label,
 * command and origin cases pins down which windows pass and the exact refusal text. Two single
 * tests cover how an unknown, oversized key is escaped and cut in the message, and how wildcard
 * label patterns match.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "tembra/manifest/grant_table.hpp"

namespace tembra::manifest {
namespace {

using shell::PageOrigin;

// Every platform command that the shell's bridge carries out is granted to some window.
TEST(GrantTable, GrantsEveryCommandTheShellCarriesOut) {
    // The table is built once here and only read by each check in the loop.
    const auto table = grant_table();
    for (const char* command :
         {"window/close", "window/minimize", "window/toggle-maximized",
          "window/drag-maximize-toggle", "window/set-title", "window/begin-move", "link/open"}) {
        // Adds the command to the message of any failure inside this loop, so a failing key can be
        // told apart.
        SCOPED_TRACE(command);
        EXPECT_TRUE(shell::check_grant(table, command, "main", PageOrigin::Local).ok());
    }
}

// One row of the case list: the window label asking, the command key, where the page came from,
// and whether check_grant must pass it.
struct Case {
    const char* window;
    const char* command;
    PageOrigin origin;
    bool allowed;
};

// Lets googletest print a failing case readably, e.g. "about window/set-title local refused",
// instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.window << ' ' << c.command << (c.origin == PageOrigin::Local ? " local" : " remote")
         << (c.allowed ? " allowed" : " refused");
}

class GrantCheck : public testing::TestWithParam<Case> {};

TEST_P(GrantCheck, AllowsOnlyGrantedWindowsOfOurOwnPages) {
    // Static, so every instance of the parameterised test shares one table.
    static const auto table = grant_table();
    const Case& c = GetParam();
    auto result = shell::check_grant(table, c.command, c.window, c.origin);
    EXPECT_EQ(result.ok(), c.allowed);
    if (!c.allowed) {
        // A key that the table lacks came from the page alone, so the message quotes it.
        const std::string key =
            table.contains(c.command) ? std::string(c.command) : '"' + std::string(c.command) + '"';
        // For a key the table holds but not for this window, e.g. "about" asking
        // "window/set-title", the expected text is unquoted: Command window/set-title not allowed
        // by ACL.
        EXPECT_EQ(result.error(), "Command " + key + " not allowed by ACL");
    }
}

// Labels match exactly, so "Main" fails where "main" passes. A remote page is refused even a
// command that "main" holds locally.
INSTANTIATE_TEST_SUITE_P(
    LabelsAndCommands, GrantCheck,
    testing::Values(Case{"main", "window/set-title", PageOrigin::Local, true},
                    Case{"main", "window/toggle-maximized", PageOrigin::Local, true},
                    Case{"about", "window/set-title", PageOrigin::Local, false},
                    Case{"preferences", "window/toggle-maximized", PageOrigin::Local, false},
                    Case{"about", "window/close", PageOrigin::Local, true},
                    Case{"preferences", "window/minimize", PageOrigin::Local, true},
                    Case{"preferences", "window/begin-move", PageOrigin::Local, true},
                    Case{"about", "window/drag-maximize-toggle", PageOrigin::Local, true},
                    Case{"about", "link/open", PageOrigin::Local, true},
                    Case{"main", "menu/popup", PageOrigin::Local, true},
                    // No grant names another label, and pages from elsewhere get nothing.
                    Case{"settings", "window/close", PageOrigin::Local, false},
                    Case{"Main", "window/close", PageOrigin::Local, false},
                    Case{"main", "window/close", PageOrigin::Remote, false},
                    // Updates and the back end's own services are not the pages' to call.
                    Case{"main", "updater/check", PageOrigin::Local, false},
                    Case{"main", "updater/install", PageOrigin::Local, false},
                    Case{"main", "clipboard/write-text", PageOrigin::Local, false},
                    Case{"main", "process/restart", PageOrigin::Local, false},
                    Case{"main", "dialog/ask", PageOrigin::Local, false},
                    Case{"main", "window/Close", PageOrigin::Local, false}));

TEST(GrantCheck, AnUnknownKeyIsShownEscapedAndCut) {
    // The key is "x", a newline and 100000 letters, 100002 bytes in all.
    const auto refusal = shell::check_grant(grant_table(), "x\n" + std::string(100000, 'y'), "main",
                                            PageOrigin::Local);
    ASSERT_FALSE(refusal.ok());
    EXPECT_EQ(refusal.error(),
              "Command \"x\\n" + std::string(254, 'y') + "\"... (100002 bytes) not allowed by ACL");
}

TEST(GrantCheck, WildcardPatternsMatchLabels) {
    // An inline table with one command and two grants, one listing the pattern "pref*" and one
    // listing "main". "preferences" matches the pattern, "main" matches literally, and "about"
    // matches neither.
    shell::GrantTable table{{"window/close", {{{"pref*"}, {}}, {{"main"}, {}}}}};
    EXPECT_TRUE(shell::check_grant(table, "window/close", "preferences", PageOrigin::Local).ok());
    EXPECT_TRUE(shell::check_grant(table, "window/close", "main", PageOrigin::Local).ok());
    EXPECT_FALSE(shell::check_grant(table, "window/close", "about", PageOrigin::Local).ok());
}

}  // namespace
}  // namespace tembra::manifest
