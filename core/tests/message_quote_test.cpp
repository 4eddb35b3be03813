/*
 * Tests quote_for_message, which wraps text in double quotes, escapes bytes that would break or
 * hide the message, and shows at most QUOTED_PREFIX_BYTES bytes of long text.
 */
#include "tembra/core/message_quote.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tembra::core {
namespace {

TEST(MessageQuote, EscapesWhatWouldBreakOrHideTheMessage) {
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {
        {"", R"("")"},
        {"plain name", R"("plain name")"},
        {"a`b", R"("a`b")"},
        {"say \"hi\" \\ there", R"("say \"hi\" \\ there")"},
        {"one\ntwo\r\tthree", R"("one\ntwo\r\tthree")"},
        {std::string("nul\0bell\x07"
                     "del\x7f",
                     13),
         R"("nul\u{0}bell\u{7}del\u{7f}")"},
        {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
         "\"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
        {"next\xC2\x85line\xE2\x80\xA8para\xE2\x80\xA9", R"("next\u{85}line\u{2028}para\u{2029}")"},
        {"bad \xFF byte \xE2\x82 cut", R"("bad \xff byte \xe2\x82 cut")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quoted);
        EXPECT_EQ(quote_for_message(c.text), c.quoted);
    }
}

// The expected 257 bytes is QUOTED_PREFIX_BYTES - 1 plus two, so the limit is 256. The whole size
// follows the ellipsis.
TEST(MessageQuote, ShowsOnlyABoundedPrefixCutAtACharacter) {
    const std::string fits(QUOTED_PREFIX_BYTES, 'n');
    EXPECT_EQ(quote_for_message(fits), '"' + fits + '"');

    const std::string huge(100 * 1024 * 1024, 'x');
    EXPECT_EQ(quote_for_message(huge),
              '"' + std::string(QUOTED_PREFIX_BYTES, 'x') + "\"... (104857600 bytes)");

    // A two-byte character across the limit is left out whole.
    const std::string across = std::string(QUOTED_PREFIX_BYTES - 1, 'n') + "\xC3\xA9";
    EXPECT_EQ(quote_for_message(across),
              '"' + std::string(QUOTED_PREFIX_BYTES - 1, 'n') + "\"... (257 bytes)");
}

}  // namespace
}  // namespace tembra::core
