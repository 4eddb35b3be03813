/*
 * Runs a table of well-formed and malformed UTF-8 byte sequences through is_valid_utf8. Each
 * sequence is checked alone, after sixteen ASCII bytes and before sixteen ASCII bytes, and the
 * verdict must stay the same in all three placements.
 */
#include "tembra/core/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tembra::core {
namespace {

struct Utf8Case {
    const char* name;
    std::string text;
    bool valid;
};

// The sequences around each limit, alone and behind a run of ASCII longer than eight bytes.
TEST(Utf8, AcceptsExactlyTheWellFormedSequences) {
    const Utf8Case cases[] = {
        {"empty", "", true},
        {"ascii", "plain text, ASCII only", true},
        {"two bytes", "\xC3\xA9", true},
        {"three bytes", "\xE2\x82\xAC", true},
        {"four bytes", "\xF0\x9F\x98\x80", true},
        {"last code point", "\xF4\x8F\xBF\xBF", true},
        {"stray continuation", "\x80", false},
        {"overlong two", "\xC0\x80", false},
        {"overlong three", "\xE0\x80\x80", false},
        {"overlong four", "\xF0\x80\x80\x80", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above the last code point", "\xF4\x90\x80\x80", false},
        {"no such lead", "\xF5\x80\x80\x80", false},
        {"cut short", "\xE2\x82", false},
        {"continuation missing", "\xE2\x41\x41", false},
    };
    for (const auto& c : cases) {
        // Labels any failure with the case name, since the bytes alone are hard to read in the
        // output.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_valid_utf8(c.text), c.valid);
        // A malformed sequence must still be caught after a long ASCII run has been skipped.
        EXPECT_EQ(is_valid_utf8("0123456789abcdef" + c.text), c.valid);
        // ASCII bytes after a truncated sequence must not complete it, so "cut short" stays
        // invalid.
        EXPECT_EQ(is_valid_utf8(c.text + "0123456789abcdef"), c.valid);
    }
}

}  // namespace
}  // namespace tembra::core
