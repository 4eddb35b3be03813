#include <array>
#include <optional>

#include "tembra/core/date_time.hpp"
#include "tembra/core/json.hpp"

#include "task_entry_fields.hpp"

namespace tembra::core {

namespace {

using detail::Field;
using detail::field_names;

// Reads the common form of the reply, an array of objects that each hold the five members once
// with values of their types, event by event, without building the JSON value. It stops at
// anything else, leaving it to the full conversion to tell what is wrong.
class EntriesReader {
public:
    bool null() { return false; }
    bool boolean(bool) { return false; }
    bool number_integer(Json::number_integer_t value) {
        return value >= 0 && number(static_cast<std::uint64_t>(value));
    }
    bool number_unsigned(Json::number_unsigned_t value) { return number(value); }
    bool number_float(Json::number_float_t, const Json::string_t&) { return false; }
    bool binary(Json::binary_t&) { return false; }

    bool string(Json::string_t& value) {
        if (m_depth != 2 || !m_field) {
            return false;
        }
        switch (*m_field) {
            case Field::Label:
                m_entry.label = std::move(value);
                return true;
            case Field::Bin:
                m_entry.bin = std::move(value);
                return true;
            case Field::Date: {
                auto parsed = parse_date_time(value);
                if (!parsed) {
                    return false;
                }
                m_entry.date = parsed.value();
                return true;
            }
            default:
                return false;
        }
    }

    bool start_object(std::size_t) {
        if (m_depth != 1) {
            return false;
        }
        m_depth = 2;
        m_entry = TaskEntry{};
        m_seen = {};
        m_field.reset();
        return true;
    }

    bool key(Json::string_t& name) {
        for (std::size_t i = 0; i < field_names.size(); ++i) {
            if (field_names[i] == name && !m_seen[i]) {
                m_seen[i] = true;
                m_field = static_cast<Field>(i);
                return true;
            }
        }
        // Another member, or one given twice.
        return false;
    }

    bool end_object() {
        for (bool seen : m_seen) {
            if (!seen) {
                return false;
            }
        }
        m_entries.push_back(std::move(m_entry));
        m_depth = 1;
        return true;
    }

    bool start_array(std::size_t) {
        if (m_depth != 0) {
            return false;
        }
        m_depth = 1;
        return true;
    }

    // Arrays only ever open at the top.
    bool end_array() {
        m_depth = 0;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

    // The entries, once the whole text was read: every other top-level value stops the parse.
    std::vector<TaskEntry>& entries() { return m_entries; }

private:
    bool number(std::uint64_t value) {
        if (m_depth != 2 || value > 0xFFFF ||
            (m_field != Field::Index && m_field != Field::Spent)) {
            return false;
        }
        (m_field == Field::Index ? m_entry.index : m_entry.spent) =
            static_cast<std::uint16_t>(value);
        return true;
    }

    std::vector<TaskEntry> m_entries;
    TaskEntry m_entry;
    std::array<bool, 5> m_seen{};
    std::optional<Field> m_field;
    int m_depth = 0;
};

}  // namespace

Result<std::vector<TaskEntry>, std::string> task_entries_from_reply_text(std::string_view text) {
    EntriesReader reader;
    if (Json::sax_parse(text, &reader)) {
        return std::move(reader.entries());
    }
    return task_entries_from_reply_json(Json::parse(text, nullptr, false));
}

}  // namespace tembra::core
