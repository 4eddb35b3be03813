/*
 * Tests the JSON conversions of TaskEntry and Period: writing with to_json, reading with
 * task_entry_from_json and period_from_json, and the reply readers that accept only the object
 * form. Most cases start from valid_entry and change one member through with or without, so each
 * failure message comes from a single fault. The general reader accepts an object with named
 * members or an array in member order, ignores unknown members, and reports faults as a text
 * message. A parameterised suite checks that reading reply text directly gives the same entries,
 * or the same message, as parsing the text and converting the value.
 */
#include "tembra/core/json.hpp"

#include <gtest/gtest.h>

#include "entry_matchers.hpp"

namespace tembra::core {
namespace {

using json = tembra::Json;

constexpr std::string_view valid_entry =
    R"({"index": 3, "label": "Review", "spent": 2, "bin": "Dev", "date": "2024-03-05T10:20:30Z"})";

// Parses valid_entry afresh and sets one member, adding it if absent, so each case differs from a
// valid entry in that member alone.
json with(std::string_view member, json value) {
    json entry = json::parse(valid_entry);
    entry[std::string(member)] = std::move(value);
    return entry;
}

// Removes each named member from a fresh copy of valid_entry.
json without(std::initializer_list<std::string_view> members) {
    json entry = json::parse(valid_entry);
    for (auto member : members) {
        entry.erase(std::string(member));
    }
    return entry;
}

// These are the values valid_entry holds. 1709634030 is 2024-03-05T10:20:30Z, so a date written
// with an offset that names the same instant passes too.
void expect_valid_entry(const TaskEntry& entry) {
    EXPECT_EQ(entry.index, 3);
    EXPECT_EQ(entry.label, "Review");
    EXPECT_EQ(entry.spent, 2);
    EXPECT_EQ(entry.bin, "Dev");
    EXPECT_EQ(entry.date, DateTime::from_unix(1709634030, 0));
}

// Members are written in the order index, label, spent, bin, date, with the date in the
// formatter's UTC form, where 1000 nanoseconds becomes .000001. A Period is written as an object
// holding its name, which is empty for the default.
TEST(TaskEntryJson, WritesTheFiveMembers) {
    TaskEntry entry{7, "a \"quoted\" label", 65535, "Ops", DateTime::from_unix(1709634030, 1000)};
    EXPECT_EQ(to_json(entry).dump(),
              R"({"index":7,"label":"a \"quoted\" label","spent":65535,"bin":"Ops",)"
              R"("date":"2024-03-05T10:20:30.000001Z"})");
    EXPECT_EQ(to_json(std::vector<TaskEntry>{entry, entry}).size(), 2u);
    EXPECT_EQ(to_json(std::vector<Period>{Period("a"), Period()}).dump(),
              R"([{"name":"a"},{"name":""}])");
}

// The array form is positional: index, label, spent, bin, date. Its +02:00 date converts to the
// same instant as the object's Z date. An unknown member is skipped and is not written back. With
// a repeated key the last value wins, so the label is Review.
TEST(TaskEntryJson, ObjectAndArrayFormsDecodeAlike) {
    auto object = task_entry_from_json(json::parse(valid_entry));
    ASSERT_TRUE(object) << object.error();
    expect_valid_entry(object.value());

    auto array = task_entry_from_json(
        json::parse(R"([3, "Review", 2, "Dev", "2024-03-05T12:20:30+02:00"])"));
    ASSERT_TRUE(array) << array.error();
    expect_valid_entry(array.value());

    auto extra = task_entry_from_json(with("comment", json::object({{"any", "thing"}})));
    ASSERT_TRUE(extra) << extra.error();
    expect_valid_entry(extra.value());
    EXPECT_FALSE(to_json(extra.value()).contains("comment"));

    auto repeated = task_entry_from_json(
        json::parse(R"({"index": 3, "label": "x", "label": "Review", "spent": 2, "bin": "Dev",)"
                    R"( "date": "2024-03-05T10:20:30Z"})"));
    ASSERT_TRUE(repeated) << repeated.error();
    expect_valid_entry(repeated.value());
}

// Missing members are reported in declaration order: without label and date, label is named, and
// an empty object names index. Both index and spent are u16, so 65536 and -1 are invalid values,
// while 2.5, 1e2 and "2" are invalid types. Errors in the date text pass through as the date
// parser's own message.
TEST(TaskEntryJson, RefusedArguments) {
    struct Case {
        json value;
        std::string message;
    };
    // In the array form the elements are checked one by one before the count: [3, 4, 2, "Dev"]
    // fails on 4 as a label, not on its length. Four elements ask for five, and six ask for fewer.
    const Case cases[] = {
        {without({"date"}), "missing field `date`"},
        {without({"label", "date"}), "missing field `label`"},
        {json::object(), "missing field `index`"},
        {with("spent", 65536), "invalid value: integer `65536`, expected u16"},
        {with("spent", -1), "invalid value: integer `-1`, expected u16"},
        {with("spent", 2.5), "invalid type: floating point `2.5`, expected u16"},
        {with("spent", json::parse("1e2")), "invalid type: floating point `100.0`, expected u16"},
        {with("spent", "2"), "invalid type: string \"2\", expected u16"},
        {with("index", nullptr), "invalid type: null, expected u16"},
        {with("label", 5), "invalid type: integer `5`, expected a string"},
        {with("bin", true), "invalid type: boolean `true`, expected a string"},
        {with("label", json::array()), "invalid type: sequence, expected a string"},
        {with("date", 5),
         "invalid type: integer `5`, expected an RFC 3339 formatted date and time string"},
        {with("date", "2024-03-05"), "premature end of input"},
        {with("date", "2024-03-05T10:20:30Z!"), "trailing input"},
        {with("date", "2023-02-29T10:20:30Z"), "no possible date and time matching input"},
        {json::parse(R"([3, "Review", 2, "Dev"])"),
         "invalid length 4, expected struct TaskEntry with 5 elements"},
        {json::array(), "invalid length 0, expected struct TaskEntry with 5 elements"},
        {json::parse(R"([3, "Review", 2, "Dev", "2024-03-05T10:20:30Z", 1])"),
         "invalid length 6, expected fewer elements in array"},
        {json::parse(R"([3, 4, 2, "Dev"])"), "invalid type: integer `4`, expected a string"},
        {"entry", "invalid type: string \"entry\", expected struct TaskEntry"},
        {42, "invalid type: integer `42`, expected struct TaskEntry"},
        {nullptr, "invalid type: null, expected struct TaskEntry"},
    };
    for (const auto& c : cases) {
        auto decoded = task_entry_from_json(c.value);
        ASSERT_FALSE(decoded) << c.value.dump();
        EXPECT_EQ(decoded.error(), c.message) << c.value.dump();
    }
}

// 65535 is the largest value a u16 spent takes and 0 the smallest. Their neighbours 65536 and -1
// are refused above.
TEST(TaskEntryJson, SpentBounds) {
    auto largest = task_entry_from_json(with("spent", 65535));
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest.value().spent, 65535);
    auto zero = task_entry_from_json(with("spent", 0));
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero.value().spent, 0);
}

// The third element, which lacks spent, is reported, and the fourth element's -1 is never reached.
// No partial list comes back. An empty array is a valid empty list.
TEST(TaskEntryJson, ListFailsAsAWholeOnItsFirstBadElement) {
    json list = json::array({json::parse(valid_entry), json::parse(valid_entry), without({"spent"}),
                             with("spent", -1)});
    auto decoded = task_entries_from_json(list);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error(), "missing field `spent`");

    auto not_a_list = task_entries_from_json(json::parse(valid_entry));
    ASSERT_FALSE(not_a_list);
    EXPECT_EQ(not_a_list.error(), "invalid type: map, expected a sequence");

    auto empty = task_entries_from_json(json::array());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty.value().empty());
}

// A Period has one member, name. A duplicate takes the last value, an unknown member is ignored,
// and the array form holds exactly one element. Rows without a name are refused texts and carry
// the expected message.
TEST(PeriodJson, Forms) {
    struct Case {
        std::string_view text;
        std::optional<std::string> name;
        std::string message;
    };
    const Case cases[] = {
        {R"({"name": "2024"})", "2024", ""},
        {R"({"name": "first", "name": "second"})", "second", ""},
        {R"({"name": "x", "other": 1})", "x", ""},
        {R"(["solo"])", "solo", ""},
        {R"({})", std::nullopt, "missing field `name`"},
        {R"({"name": 1})", std::nullopt, "invalid type: integer `1`, expected a string"},
        {R"([])", std::nullopt, "invalid length 0, expected struct Period with 1 element"},
        {R"(["a", "b"])", std::nullopt, "invalid length 2, expected fewer elements in array"},
        {R"("a")", std::nullopt, "invalid type: string \"a\", expected struct Period"},
    };
    for (const auto& c : cases) {
        auto decoded = period_from_json(json::parse(c.text));
        if (c.name) {
            ASSERT_TRUE(decoded) << c.text << ": " << decoded.error();
            EXPECT_EQ(decoded.value(), Period(*c.name));
        } else {
            ASSERT_FALSE(decoded) << c.text;
            EXPECT_EQ(decoded.error(), c.message) << c.text;
        }
    }
}

TEST(PeriodJson, DefaultIsTheEmptyName) {
    EXPECT_EQ(Period(), Period(""));
}

// The date is bracketed by two readings of now(), taken before and after make_default, since the
// exact instant cannot be known.
TEST(TaskEntryJson, DefaultIsOneHourNow) {
    const auto before = DateTime::now();
    const auto entry = TaskEntry::make_default();
    EXPECT_EQ(entry.spent, 1);
    EXPECT_EQ(entry.index, 0);
    EXPECT_LE(before, entry.date);
    EXPECT_LE(entry.date, DateTime::now());
}

// The reply readers take members by name only: an entry in array form is refused as a sequence,
// while unknown members are still ignored. A period nested as an array or with a null name is
// refused.
TEST(ReplyJson, ReadsMembersByNameOnly) {
    auto entries = task_entries_from_reply_json(json::array({json::parse(valid_entry)}));
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries.value().size(), 1u);
    expect_valid_entry(entries.value()[0]);

    auto array_form = task_entry_from_reply_json(
        json::parse(R"([3, "Review", 2, "Dev", "2024-03-05T10:20:30Z"])"));
    ASSERT_FALSE(array_form);
    EXPECT_EQ(array_form.error(), "invalid type: sequence, expected struct TaskEntry");

    auto missing = task_entry_from_reply_json(without({"bin"}));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "missing field `bin`");

    auto periods =
        periods_from_reply_json(json::parse(R"([{"name": "a"}, {"name": "b", "x": 1}])"));
    ASSERT_TRUE(periods);
    EXPECT_EQ(periods.value(), (std::vector<Period>{Period("a"), Period("b")}));
    EXPECT_FALSE(periods_from_reply_json(json::parse(R"([["a"]])")));
    EXPECT_FALSE(period_from_reply_json(json::parse(R"({"name": null})")));
}

// The reply text read straight into entries comes out as the conversion of its parsed value: the
// same entries, or the same message.
class ReplyText : public ::testing::TestWithParam<std::string_view> {};

TEST_P(ReplyText, ReadsAsTheParsedValueConverts) {
    std::string_view text = GetParam();
    auto direct = task_entries_from_reply_text(text);
    // Texts that are not valid JSON, such as [ or the empty string, must fail the same way on both
    // paths.
    auto converted = task_entries_from_reply_json(json::parse(text, nullptr, false));
    ASSERT_EQ(static_cast<bool>(direct), static_cast<bool>(converted)) << text;
    if (converted) {
        testing::expect_entries(direct.value(), converted.value());
    } else {
        EXPECT_EQ(direct.error(), converted.error()) << text;
    }
}

constexpr std::string_view entry_a =
    R"({"index": 0, "label": "caf\u00e9 \"x\"", "spent": 65535, "bin": "b", "date": "2024-03-05T10:20:30.5+02:00"})";

// The cases cover member order, extra and repeated members, wrong types and ranges for each
// member, entries in array form, tops that are not arrays, and malformed or truncated JSON,
// including two values in a row.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyText,
    ::testing::Values(
        "[]",
        R"([{"index": 3, "label": "Review", "spent": 2, "bin": "Dev", "date": "2024-03-05T10:20:30Z"}])",
        R"([{"date": "2024-03-05T10:20:30Z", "bin": "", "spent": 1, "label": "", "index": 65535}])",
        R"([{"index": 1, "label": "x", "spent": 1, "bin": "b", "date": "2024-03-05T10:20:30Z", "note": [1, {"a": null}]}])",
        R"([{"index": 1, "label": "x", "spent": 1, "bin": "b", "date": "2024-03-05T10:20:30Z", "index": 2}])",
        R"([{"index": 1, "label": "x", "spent": 1, "bin": "b"}])",
        R"([{"index": -1, "label": "x", "spent": 1, "bin": "b", "date": "2024-03-05T10:20:30Z"}])",
        R"([{"index": 1, "label": "x", "spent": 65536, "bin": "b", "date": "2024-03-05T10:20:30Z"}])",
        R"([{"index": 1, "label": "x", "spent": 1.0, "bin": "b", "date": "2024-03-05T10:20:30Z"}])",
        R"([{"index": "1", "label": "x", "spent": 1, "bin": "b", "date": "2024-03-05T10:20:30Z"}])",
        R"([{"index": 1, "label": null, "spent": 1, "bin": "b", "date": "2024-03-05T10:20:30Z"}])",
        R"([{"index": 1, "label": "x", "spent": 1, "bin": ["b"], "date": "2024-03-05T10:20:30Z"}])",
        R"([{"index": 1, "label": "x", "spent": 1, "bin": "b", "date": "2024-03-05 10:20"}])",
        R"([[3, "Review", 2, "Dev", "2024-03-05T10:20:30Z"]])", R"({"index": 1})", "null", "7",
        R"("text")", "[", R"([{"index": 1,)", R"([] [])", "", "not json"),
    [](const ::testing::TestParamInfo<std::string_view>& info) {
        // Test names are built from the case number, since the texts are not valid names.
        return "case" + std::to_string(info.index);
    });

TEST(ReplyText, ReadsMultibyteTextAndEveryEntry) {
    std::string text = "[" + std::string(entry_a) + "," + std::string(entry_a) + "]";
    auto entries = task_entries_from_reply_text(text);
    ASSERT_TRUE(entries) << entries.error();
    ASSERT_EQ(entries.value().size(), 2u);
    EXPECT_EQ(entries.value()[1].label, "caf\xc3\xa9 \"x\"");
    EXPECT_EQ(entries.value()[1].spent, 65535);
}

TEST(JsonText, LabelsWithQuotesAndSeparatorsRoundTrip) {
    for (std::string label : {"say \"hi\"", "back\\slash", "</script>", "line\u2028sep", "tab\t"}) {
        TaskEntry entry{0, label, 1, "b", DateTime::from_unix(0, 0)};
        auto decoded = task_entry_from_json(json::parse(to_json(entry).dump()));
        ASSERT_TRUE(decoded) << label;
        EXPECT_EQ(decoded.value().label, label);
    }
}

}  // namespace
}  // namespace tembra::core
