/*
 * Checks parse_stored_preferences, which turns a YAML text into a structure whose global member
 * maps texts to texts, or into a ParseFailure carrying a kind and the reader's message. Tables of
 * accepted documents are compared against expected maps. Tables of refused documents are compared
 * against exact messages and kinds. Further cases bound nesting depth and show that an anchor
 * cannot refer to itself.
 */
#include "yaml_reader.hpp"

#include <gtest/gtest.h>

namespace tembra::preferences {
namespace {

using Map = std::map<std::string, std::string>;

// One accepted document and the exact map its global key must produce.
struct Accepted {
    std::string_view document;
    Map global;
};

TEST(ParseStoredPreferences, AcceptsAnyRenderingOfTheStructure) {
    // The cases cover block and flow mappings, document markers, comments, quoting, multi-line
    // scalars, complex keys, anchors and aliases. A repeated key keeps its last value, keys are
    // case-sensitive, and a whole map may come from an alias.
    const Accepted cases[] = {
        {"global:\n  task_prefix: T-\n  workspace_location: /home/me/work\n",
         {{"task_prefix", "T-"}, {"workspace_location", "/home/me/work"}}},
        {"global: {task_prefix: 'T-', \"workspace_location\": \"/w\"}",
         {{"task_prefix", "T-"}, {"workspace_location", "/w"}}},
        {"global:\n", {}},
        {"global: {}\n", {}},
        {"---\nglobal:\n  a: b\n...\n", {{"a", "b"}}},
        {"\xEF\xBB\xBFglobal:\n  a: b\n", {{"a", "b"}}},
        {"# by hand\nglobal: # the only map\n  a: b # trailing\n", {{"a", "b"}}},
        // Scalars are texts exactly as written: no type resolution, no null.
        {"global:\n  a: 5\n  b: true\n  c: null\n  d: ~\n  e: NULL\n  f:\n  g: 0x1F\n  h: ''\n",
         {{"a", "5"},
          {"b", "true"},
          {"c", "null"},
          {"d", "~"},
          {"e", "NULL"},
          {"f", ""},
          {"g", "0x1F"},
          {"h", ""}}},
        {"global:\n  5: six\n  ? complex\n  : key\n  \"q: k\": 'it''s'\n",
         {{"5", "six"}, {"complex", "key"}, {"q: k", "it's"}}},
        {"global:\n  folded: one\n    two\n  literal: |\n    line\n",
         {{"folded", "one two"}, {"literal", "line\n"}}},
        {"global:\n  a: first\n  a: second\n", {{"a", "second"}}},
        {"global:\n  Key: upper\n  key: lower\n", {{"Key", "upper"}, {"key", "lower"}}},
        // Other top-level keys are skipped whatever they hold.
        {"window: {width: 900, panes: [1, [2, {x: y}]]}\nglobal:\n  a: b\nextra:\n", {{"a", "b"}}},
        {"shared: &text shared value\nglobal:\n  a: *text\n", {{"a", "shared value"}}},
        {"base: &map {a: b}\nglobal: *map\n", {{"a", "b"}}},
    };
    // ASSERT stops at the first document that fails, printing it with the reader's message. A
    // wrong map is reported for its document and the loop goes on.
    for (const auto& [document, global] : cases) {
        auto parsed = parse_stored_preferences(document);
        ASSERT_TRUE(parsed) << document << "\n" << parsed.error().message;
        EXPECT_EQ(parsed.value().global, global) << document;
    }
}

// One refused document with the failure kind and the exact message the reader must give.
struct Refused {
    std::string_view document;
    ParseFailure::Kind kind;
    std::string_view message;
};

TEST(ParseStoredPreferences, RefusesWithTheReadersMessage) {
    using enum ParseFailure::Kind;
    // Only an empty text or one holding nothing but comments is NoDocument. A lone "---" is
    // Invalid, since its empty document lacks global. Positions are 1-based: in "global: [a]" the
    // sequence starts at column 9.
    const Refused cases[] = {
        {"", NoDocument, "EOF while parsing a value"},
        {"# nothing but a comment\n\n", NoDocument, "EOF while parsing a value"},
        {"global: {}\n---\nglobal: {}\n", Invalid,
         "deserializing from YAML containing more than one document is not supported"},
        {"other: x\n", Invalid, "missing field `global` at line 1 column 1"},
        {"# comment\nother: x\n", Invalid, "missing field `global` at line 2 column 1"},
        {"---\n", Invalid, "missing field `global` at line 2 column 1"},
        {"global: {}\nglobal: {a: b}\n", Invalid, "duplicate field `global` at line 2 column 1"},
        {"just text\n", Invalid,
         "invalid type: string \"just text\", expected struct StoredPreferences at line 1 column "
         "1"},
        {"- global\n", Invalid,
         "invalid type: sequence, expected struct StoredPreferences at line 1 column 1"},
        {"[global]: x\n", Invalid,
         "invalid type: sequence, expected field identifier at line 1 column 1"},
        {"global: [a]\n", Invalid, "invalid type: sequence, expected a map at line 1 column 9"},
        {"global: text\n", Invalid,
         "invalid type: string \"text\", expected a map at line 1 column 9"},
        {"global: ~\n", Invalid, "invalid type: string \"~\", expected a map at line 1 column 9"},
        {"global:\n  a: [1]\n", Invalid,
         "invalid type: sequence, expected a string at line 2 column 6"},
        {"global:\n  a: {b: c}\n", Invalid,
         "invalid type: map, expected a string at line 2 column 6"},
        {"global:\n  [a]: b\n", Invalid,
         "invalid type: sequence, expected a string at line 2 column 3"},
        {"global:\n  a: *missing\n", Invalid, "unknown anchor at line 2 column 6"},
        {"global: [a\n", Invalid,
         "did not find expected ',' or ']' at line 2 column 1, while parsing a flow sequence at "
         "line 1 column 9"},
        {"global:\n  a: b\n c: d\n", Invalid,
         "did not find expected key at line 3 column 2, while parsing a block mapping at line 1 "
         "column 1"},
        {"global:\n  a: \"b\n", Invalid,
         "found unexpected end of stream at line 3 column 1, while scanning a quoted scalar at "
         "line "
         "2 column 6"},
        // A broken later document spoils the whole stream.
        {"global: {}\n---\n- [\n", Invalid,
         "did not find expected node content at line 4 column 1, while parsing a flow node"},
    };
    // The message is compared before the kind, so a wrong message shows even when the kind
    // matches.
    for (const auto& [document, kind, message] : cases) {
        auto parsed = parse_stored_preferences(document);
        ASSERT_FALSE(parsed) << document;
        EXPECT_EQ(parsed.error().message, message) << document;
        EXPECT_EQ(parsed.error().kind, kind) << document;
    }
}

// Each document exceeds the reader's depth limit in a different way: 100000 open brackets under
// global, 5000 balanced braces under a key that is otherwise skipped, and 100 nested block
// sequences. Skipped keys are therefore still bounded.
TEST(ParseStoredPreferences, DeepNestingIsRefused) {
    std::string block = "global: {}\nother:\n";
    // The bare "-" item at each indent holds the next level's sequence, so every level adds one
    // nesting step.
    for (int level = 1; level <= 100; ++level) {
        block += std::string(2 * level, ' ') + "- x\n" + std::string(2 * level, ' ') + "-\n";
    }
    const std::string documents[] = {
        "global: " + std::string(100000, '['),
        "other: " + std::string(5000, '{') + std::string(5000, '}') + "\nglobal: {}\n",
        block,
    };
    for (const auto& document : documents) {
        auto parsed = parse_stored_preferences(document);
        ASSERT_FALSE(parsed) << document.substr(0, 40);
        // rfind at position 0 tests only the message prefix, because the reported position differs
        // between documents.
        EXPECT_EQ(parsed.error().message.rfind("nested too deeply at line ", 0), 0u)
            << parsed.error().message;
    }
    // Nesting that a hand-written file might hold under another key still reads.
    auto parsed = parse_stored_preferences("other: " + std::string(40, '[') + std::string(40, ']') +
                                           "\nglobal: {a: b}\n");
    // Forty levels under a skipped key stay within the limit.
    ASSERT_TRUE(parsed) << parsed.error().message;
    EXPECT_EQ(parsed.value().global, (Map{{"a", "b"}}));
}

TEST(ParseStoredPreferences, SelfReferenceIsAnUnknownAnchor) {
    // The alias *loop sits inside the node that defines &loop, so the anchor is not yet known
    // there. Column 19 is where the alias starts.
    auto parsed = parse_stored_preferences("global: &loop {a: *loop}\n");
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().message, "unknown anchor at line 1 column 19");
}

}  // namespace
}  // namespace tembra::preferences
