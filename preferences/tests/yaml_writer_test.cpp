/*
 * Tests emit_stored_preferences, which writes a map under a global key as YAML text or returns an
 * error string. Its output is checked for layout and for round trips through
 * parse_stored_preferences.
 */
#include "yaml_writer.hpp"

#include <gtest/gtest.h>

#include "tricky_texts.hpp"
#include "yaml_reader.hpp"

namespace tembra::preferences {
namespace {

using Map = std::map<std::string, std::string>;

TEST(EmitStoredPreferences, WritesBlockStyleLayout) {
    // Keys come out in map order, so count is first. Its numeric-looking value is written
    // double-quoted.
    auto text = emit_stored_preferences(
        {{"task_prefix", "T-"}, {"workspace_location", "/home/me/work"}, {"count", "5"}});
    ASSERT_TRUE(text) << text.error();
    EXPECT_EQ(text.value(),
              "global:\n"
              "  count: \"5\"\n"
              "  task_prefix: T-\n"
              "  workspace_location: /home/me/work\n");
}

TEST(EmitStoredPreferences, EmptyMapIsAnEmptyFlowMapping) {
    // An empty map is written as a flow "{}" rather than as a block.
    auto text = emit_stored_preferences({});
    ASSERT_TRUE(text) << text.error();
    EXPECT_EQ(text.value(), "global: {}\n");
}

TEST(EmitStoredPreferences, LongTextsStayOnOneLine) {
    // 40 copies of "word " plus "end" make 203 characters, which must not be folded.
    std::string value;
    for (int i = 0; i < 40; ++i) {
        value += "word ";
    }
    value += "end";
    auto text = emit_stored_preferences({{"a", value}});
    ASSERT_TRUE(text) << text.error();
    EXPECT_EQ(text.value(), "global:\n  a: " + value + "\n");
}

TEST(EmitStoredPreferences, TrickyTextsReadBackUnchanged) {
    for (std::string_view tricky : testing::TRICKY_TEXTS) {
        std::string text(tricky);
        // Each tricky text is tried once as a key and once as a value.
        Map global{{text, "as key"}, {"as value", text}};
        // Here both entries would share the key "as value", so the map would hold only one of
        // them.
        if (text == "as value") {
            continue;
        }
        auto written = emit_stored_preferences(global);
        ASSERT_TRUE(written) << text << ": " << written.error();
        auto read = parse_stored_preferences(written.value());
        ASSERT_TRUE(read) << text << ":\n" << written.value() << read.error().message;
        EXPECT_EQ(read.value().global, global) << written.value();
    }
}

TEST(EmitStoredPreferences, RefusesTextThatIsNotUtf8) {
    // The trailing \xe9 byte is invalid UTF-8, and the error names no key.
    auto text = emit_stored_preferences({{"a", "caf\xe9"}});
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error(), "invalid UTF-8 in a preference text");
}

}  // namespace
}  // namespace tembra::preferences
