/*
 * Checks which texts safe_as_plain_scalar lets the writer leave unquoted, against texts that a
 * YAML reader would take as another type, another structure or different characters.
 */
#include "plain_scalar.hpp"

#include <gtest/gtest.h>

namespace tembra::preferences {
namespace {

// Colons and hashes without an adjacent blank, backslashes, non-ASCII letters, words that only
// begin like a boolean or null, and a lone + or . all remain plain text.
TEST(SafeAsPlainScalar, OrdinaryTextsStayUnquoted) {
    for (std::string_view text : {"/home/me/work", "TASK-", "Caf\u00e9 \u2615", "a:b", "x#y",
                                  "a, b", "ticket 42", "C:\\Users\\me\\work", "back\\slash",
                                  "nothing", "yesterday", "offset", "v1.2", "+", "."}) {
        EXPECT_TRUE(safe_as_plain_scalar(text)) << text;
    }
}

// Each text here resolves to a non-string value, starts with or contains a YAML indicator or
// comment marker, has leading or trailing blanks, or holds a control character, a line or
// paragraph separator, or a byte-order mark. Non-string values include numbers in any base or with
// underscores, booleans including the older yes, no, on and y forms, null, infinity, NaN, dates
// and the merge key. The empty text is quoted so that it does not read back as an absent value.
TEST(SafeAsPlainScalar, TextsThatWouldReadBackDifferentlyAreQuoted) {
    for (std::string_view text : {"",
                                  "5",
                                  "+5",
                                  "true",
                                  "False",
                                  "null",
                                  "~",
                                  "yes",
                                  "No",
                                  "on",
                                  "y",
                                  "0x1F",
                                  "0o17",
                                  "1_000",
                                  "1:20",
                                  ".5",
                                  "._5",
                                  "1e3",
                                  "-.inf",
                                  ".NaN",
                                  "2026-12-16",
                                  "2026-1-2 10:00:00",
                                  "<<",
                                  "=",
                                  "a: b",
                                  "x:",
                                  ":x",
                                  "a #b",
                                  "a\t#b",
                                  "#hash",
                                  "-dash",
                                  "- item",
                                  "?q",
                                  " leading",
                                  "trailing ",
                                  "tab\t",
                                  "line\nbreak",
                                  "'q'",
                                  "\"q\"",
                                  "[flow]",
                                  "{map}",
                                  "*alias",
                                  "&anchor",
                                  "!tag",
                                  "|x",
                                  ">x",
                                  "%x",
                                  "@x",
                                  "`x",
                                  "---",
                                  "...",
                                  "...x",
                                  "\x01",
                                  "del\x7f",
                                  "nel\u0085",
                                  "\u2028",
                                  "ps\u2029",
                                  "\ufeffbom"}) {
        EXPECT_FALSE(safe_as_plain_scalar(text)) << text;
    }
}

}  // namespace
}  // namespace tembra::preferences
