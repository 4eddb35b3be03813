/*
 * Converts task entries and periods to and from JSON values, with error texts in one wording:
 * "invalid type: …, expected …", "missing field `…`" and "invalid length …". Command arguments
 * take an entry as an object with members in any order or as a five-element array in field order;
 * replies take objects only, looked up field by field. Lists decode element by element and stop at
 * the first failing element, whose message becomes the list's.
 */
#include "tembra/core/json.hpp"

#include "task_entry_fields.hpp"
#include "tembra/core/message_quote.hpp"

#include <array>
#include <optional>

namespace tembra::core {

using json = Json;

namespace {

constexpr std::string_view expected_u16 = "u16";
constexpr std::string_view expected_text = "a string";
constexpr std::string_view expected_date = "an RFC 3339 formatted date and time string";
constexpr std::string_view expected_sequence = "a sequence";

std::string missing_field(std::string_view name) {
    return "missing field `" + std::string(name) + "`";
}

std::string invalid_length(std::size_t found, std::string_view expected) {
    return "invalid length " + std::to_string(found) + ", expected " + std::string(expected);
}

// A non-negative integer can arrive as either signed or unsigned, so both kinds are checked.
// Example: 70000 fails as "invalid value: integer `70000`, expected u16", -1 likewise; a float or
// a string fails as an invalid type.
Result<std::uint16_t, std::string> u16_from_json(const json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > 0xFFFF) {
            return fail("invalid value: integer `" + std::to_string(number) + "`, expected u16");
        }
        return static_cast<std::uint16_t>(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < 0 || number > 0xFFFF) {
            return fail("invalid value: integer `" + std::to_string(number) + "`, expected u16");
        }
        return static_cast<std::uint16_t>(number);
    }
    return fail(invalid_type_message(value, expected_u16));
}

using detail::Field;
using detail::field_names;

// A name's position in field_names is taken as its Field value, the same mapping decode_field and
// the loops below use through static_cast.
std::optional<Field> field_named(std::string_view name) {
    for (std::size_t i = 0; i < field_names.size(); ++i) {
        if (field_names[i] == name) {
            return static_cast<Field>(i);
        }
    }
    return std::nullopt;
}

Result<void, std::string> decode_field(TaskEntry& entry, Field field, const json& value) {
    // The TEMBRA_TRY inside returns from the lambda, not from decode_field, leaving the target
    // unchanged on failure; decode_field passes that Result on.
    auto store = [](auto& target, auto decoded) -> Result<void, std::string> {
        target = TEMBRA_TRY(std::move(decoded));
        return success;
    };
    switch (field) {
        case Field::Index:
            return store(entry.index, u16_from_json(value));
        case Field::Label:
            return store(entry.label, text_from_json(value));
        case Field::Spent:
            return store(entry.spent, u16_from_json(value));
        case Field::Bin:
            return store(entry.bin, text_from_json(value));
        case Field::Date:
            return store(entry.date, date_time_from_json(value));
    }
    // Reached only for a Field value outside the enumerators.
    return success;
}

// Object form of the command arguments: members in the object's own order, unknown ones skipped,
// then the first missing field in declaration order.
Result<TaskEntry, std::string> task_entry_from_object(const json& object) {
    TaskEntry entry;
    std::array<bool, 5> seen{};
    // A value that fails to decode ends the walk at once, so its message wins over any
    // missing-field message.
    for (const auto& [name, value] : object.items()) {
        auto field = field_named(name);
        if (!field) {
            continue;
        }
        TEMBRA_TRY(decode_field(entry, *field, value));
        seen[static_cast<std::size_t>(*field)] = true;
    }
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (!seen[i]) {
            return fail(missing_field(field_names[i]));
        }
    }
    return entry;
}

Result<TaskEntry, std::string> task_entry_from_array(const json& array) {
    TaskEntry entry;
    // Positions decode in field order: three valid elements fail as "invalid length 3, expected
    // struct TaskEntry with 5 elements", while a bad value before the end is reported first.
    for (std::size_t i = 0; i < field_names.size(); ++i) {
        if (i == array.size()) {
            return fail(invalid_length(i, "struct TaskEntry with 5 elements"));
        }
        TEMBRA_TRY(decode_field(entry, static_cast<Field>(i), array[i]));
    }
    // Extra elements are reported only after all five decode: six give "invalid length 6, expected
    // fewer elements in array".
    if (array.size() > field_names.size()) {
        return fail(invalid_length(array.size(), "fewer elements in array"));
    }
    return entry;
}

template <typename T, typename Decode>
Result<std::vector<T>, std::string> list_from_json(const json& value, Decode decode) {
    if (!value.is_array()) {
        return fail(invalid_type_message(value, expected_sequence));
    }
    std::vector<T> list;
    // The first failing element's error becomes the whole list's, with no position attached.
    list.reserve(value.size());
    for (const auto& element : value) {
        list.push_back(TEMBRA_TRY(decode(element)));
    }
    return list;
}

}  // namespace

json to_json(DateTime time) {
    return format_date_time(time);
}

json to_json(const TaskEntry& entry) {
    // Filled member by member: a read_hours reply holds up to 65,536 of these objects.
    json object(json::value_t::object);
    // Members are appended directly, with no key lookup; the five names are distinct, so no
    // duplicate arises.
    auto& members = object.get_ref<json::object_t&>();
    members.reserve(field_names.size());
    members.emplace_back("index", entry.index);
    members.emplace_back("label", entry.label);
    members.emplace_back("spent", entry.spent);
    members.emplace_back("bin", entry.bin);
    members.emplace_back("date", format_date_time(entry.date));
    return object;
}

json to_json(const std::vector<TaskEntry>& entries) {
    json array(json::value_t::array);
    auto& elements = array.get_ref<json::array_t&>();
    elements.reserve(entries.size());
    for (const auto& entry : entries) {
        elements.push_back(to_json(entry));
    }
    return array;
}

json to_json(const Period& period) {
    return json{{"name", period.name}};
}

json to_json(const std::vector<Period>& periods) {
    json array = json::array();
    for (const auto& period : periods) {
        array.push_back(to_json(period));
    }
    return array;
}

std::string describe_json_value(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "integer `" + value.dump() + "`";
        case json::value_t::number_float:
            return "floating point `" + value.dump() + "`";
        case json::value_t::string:
            // Strings go through quote_for_message before they appear in a message.
            return "string " + quote_for_message(value.get_ref<const std::string&>());
        case json::value_t::object:
            return "map";
        case json::value_t::array:
            return "sequence";
        case json::value_t::binary:
            return "byte array";
        // discarded is what a non-throwing parse gives for broken text; it falls through to
        // "unexpected value".
        case json::value_t::discarded:
            break;
    }
    return "unexpected value";
}

std::string invalid_type_message(const json& value, std::string_view expected) {
    return "invalid type: " + describe_json_value(value) + ", expected " + std::string(expected);
}

Result<std::string, std::string> text_from_json(const json& value) {
    if (!value.is_string()) {
        return fail(invalid_type_message(value, expected_text));
    }
    return value.get<std::string>();
}

Result<DateTime, std::string> date_time_from_json(const json& value) {
    if (!value.is_string()) {
        return fail(invalid_type_message(value, expected_date));
    }
    auto parsed = parse_date_time(value.get_ref<const std::string&>());
    if (!parsed) {
        // The parser's DateTimeError becomes its fixed text, for example "premature end of input".
        return fail(std::string(message(parsed.error())));
    }
    return parsed.value();
}

Result<TaskEntry, std::string> task_entry_from_json(const json& value) {
    if (value.is_object()) {
        return task_entry_from_object(value);
    }
    if (value.is_array()) {
        return task_entry_from_array(value);
    }
    return fail(invalid_type_message(value, "struct TaskEntry"));
}

Result<std::vector<TaskEntry>, std::string> task_entries_from_json(const json& value) {
    return list_from_json<TaskEntry>(value, task_entry_from_json);
}

namespace {

// The object form, the same for arguments and replies: "name" required, other members skipped.
Result<Period, std::string> period_from_object(const json& value) {
    // Only "name" is read; a name that is not a string fails as an invalid type, expected a
    // string.
    auto name = value.find("name");
    if (name == value.end()) {
        return fail(missing_field("name"));
    }
    return Period(TEMBRA_TRY(text_from_json(*name)));
}

}  // namespace

Result<Period, std::string> period_from_json(const json& value) {
    if (value.is_object()) {
        return period_from_object(value);
    }
    if (value.is_array()) {
        if (value.empty()) {
            return fail(invalid_length(0, "struct Period with 1 element"));
        }
        // The first element's type is checked before the array's length, so ["a", 1] fails as
        // invalid length 2 while [1, 2] fails as an invalid type.
        auto text = TEMBRA_TRY(text_from_json(value[0]));
        if (value.size() > 1) {
            return fail(invalid_length(value.size(), "fewer elements in array"));
        }
        return Period(std::move(text));
    }
    return fail(invalid_type_message(value, "struct Period"));
}

Result<TaskEntry, std::string> task_entry_from_reply_json(const json& value) {
    if (!value.is_object()) {
        return fail(invalid_type_message(value, "struct TaskEntry"));
    }
    TaskEntry entry;
    // Each field is looked up and decoded in turn, so a bad value of an earlier field is reported
    // before a later field that is missing; members not named in field_names are ignored.
    for (std::size_t i = 0; i < field_names.size(); ++i) {
        auto member = value.find(field_names[i]);
        if (member == value.end()) {
            return fail(missing_field(field_names[i]));
        }
        TEMBRA_TRY(decode_field(entry, static_cast<Field>(i), *member));
    }
    return entry;
}

Result<std::vector<TaskEntry>, std::string> task_entries_from_reply_json(const json& value) {
    return list_from_json<TaskEntry>(value, task_entry_from_reply_json);
}

Result<Period, std::string> period_from_reply_json(const json& value) {
    // Replies take the object form only; an array is an invalid type here, though period_from_json
    // accepts one.
    if (!value.is_object()) {
        return fail(invalid_type_message(value, "struct Period"));
    }
    return period_from_object(value);
}

Result<std::vector<Period>, std::string> periods_from_reply_json(const json& value) {
    return list_from_json<Period>(value, period_from_reply_json);
}

}  // namespace tembra::core
