#include "tembra/core/period_csv.hpp"

#include <array>
#include <optional>

#include "tembra/core/utf8.hpp"

namespace tembra::core {

namespace {

constexpr std::string_view header_row = "label,spent,bin,date\n";
constexpr std::size_t MAX_ENTRY_INDEX = 0xFFFF;
constexpr std::string_view TOO_MANY_ROWS = "a period holds at most 65536 rows";

bool needs_quotes(std::string_view field) {
    for (char c : field) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n') {
            return true;
        }
    }
    return false;
}

void append_field(std::string& out, std::string_view field) {
    if (!needs_quotes(field)) {
        out.append(field);
        return;
    }
    out.push_back('"');
    for (char c : field) {
        if (c == '"') {
            out.push_back('"');
        }
        out.push_back(c);
    }
    out.push_back('"');
}

void append_number(std::string& out, unsigned value) {
    char digits[8];
    char* end = digits + sizeof digits;
    char* begin = end;
    do {
        *--begin = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    out.append(begin, static_cast<std::size_t>(end - begin));
}

// Splits records off the text. A field that needs no unescaping stays a view into the text;
// a quoted one is copied into a scratch string.
class RecordReader {
public:
    explicit RecordReader(std::string_view text) : m_text(text) {}

    // Reads the next record that is not a blank line; false at the end of the text.
    bool next() {
        skip_line_ends();
        if (m_position == m_text.size()) {
            return false;
        }
        m_record_start = m_position;
        m_count = 0;
        while (true) {
            read_field();
            if (m_position == m_text.size()) {
                break;
            }
            const char c = m_text[m_position];
            ++m_position;
            if (c == ',') {
                continue;
            }
            // A record end: LF, CR, or CR LF.
            if (c == '\r' && m_position < m_text.size() && m_text[m_position] == '\n') {
                ++m_position;
            }
            break;
        }
        return true;
    }

    std::size_t size() const { return m_count; }
    std::string_view field(std::size_t i) const {
        return m_fields[i].quoted ? std::string_view(m_scratch[i]) : m_fields[i].text;
    }
    std::string_view raw_record() const {
        return m_text.substr(m_record_start, m_position - m_record_start);
    }

private:
    void skip_line_ends() {
        while (m_position < m_text.size() &&
               (m_text[m_position] == '\n' || m_text[m_position] == '\r')) {
            ++m_position;
        }
    }

    std::string& scratch_for(std::size_t i) {
        if (m_scratch.size() <= i) {
            m_scratch.resize(i + 1);
        }
        return m_scratch[i];
    }

    void push(std::string_view text, bool quoted) {
        if (m_fields.size() <= m_count) {
            m_fields.resize(m_count + 1);
        }
        m_fields[m_count++] = {text, quoted};
    }

    // Leaves m_position on the separator or record end that follows the field (or the end).
    void read_field() {
        const std::size_t start = m_position;
        if (m_position == m_text.size() || m_text[m_position] != '"') {
            while (m_position < m_text.size()) {
                const char c = m_text[m_position];
                if (c == ',' || c == '\n' || c == '\r') {
                    break;
                }
                ++m_position;
            }
            push(m_text.substr(start, m_position - start), false);
            return;
        }
        // Quoted: "" stands for one quote; text after the closing quote is kept as it is, and
        // a quote that is never closed runs to the end of the text.
        std::string& scratch = scratch_for(m_count);
        scratch.clear();
        ++m_position;
        bool quoted = true;
        while (m_position < m_text.size()) {
            const char c = m_text[m_position];
            if (quoted) {
                if (c == '"') {
                    if (m_position + 1 < m_text.size() && m_text[m_position + 1] == '"') {
                        scratch.push_back('"');
                        m_position += 2;
                        continue;
                    }
                    quoted = false;
                    ++m_position;
                    continue;
                }
            } else if (c == ',' || c == '\n' || c == '\r') {
                break;
            }
            scratch.push_back(c);
            ++m_position;
        }
        push({}, true);
    }

    std::string_view m_text;
    std::size_t m_position = 0;
    std::size_t m_record_start = 0;
    std::size_t m_count = 0;
    // A quoted field lives in the scratch string of its position; the scratch vector may grow
    // while a record is read, so fields refer to it by position rather than by view.
    struct Field {
        std::string_view text;
        bool quoted = false;
    };
    std::vector<Field> m_fields;
    std::vector<std::string> m_scratch;
};

enum class Column { Label, Spent, Bin, Date };
constexpr std::array<std::string_view, 4> column_names = {"label", "spent", "bin", "date"};

struct Layout {
    std::size_t field_count = 0;
    // For each header field, the column it holds (or none for a column of another name).
    std::vector<std::optional<Column>> columns;
};

Layout layout_of(const RecordReader& header) {
    Layout layout;
    layout.field_count = header.size();
    for (std::size_t i = 0; i < header.size(); ++i) {
        std::optional<Column> column;
        for (std::size_t c = 0; c < column_names.size(); ++c) {
            if (header.field(i) == column_names[c]) {
                column = static_cast<Column>(c);
            }
        }
        layout.columns.push_back(column);
    }
    return layout;
}

// A doubled or missing column only matters once there is a data record to read.
Result<void, std::string> check_columns(const Layout& layout) {
    std::array<bool, 4> seen{};
    for (const auto& column : layout.columns) {
        if (!column) {
            continue;
        }
        auto& flag = seen[static_cast<std::size_t>(*column)];
        if (flag) {
            return fail("duplicate field `" +
                        std::string(column_names[static_cast<std::size_t>(*column)]) + "`");
        }
        flag = true;
    }
    for (std::size_t c = 0; c < seen.size(); ++c) {
        if (!seen[c]) {
            return fail("missing field `" + std::string(column_names[c]) + "`");
        }
    }
    return success;
}

std::optional<unsigned> digit_value(char c, unsigned base) {
    unsigned value = 0;
    if (c >= '0' && c <= '9') {
        value = static_cast<unsigned>(c - '0');
    } else if (base == 16 && c >= 'a' && c <= 'f') {
        value = static_cast<unsigned>(c - 'a' + 10);
    } else if (base == 16 && c >= 'A' && c <= 'F') {
        value = static_cast<unsigned>(c - 'A' + 10);
    } else {
        return std::nullopt;
    }
    return value;
}

// Decimal with an optional "+", or "0x" and hexadecimal digits; 0 to 65535, nothing else.
std::optional<std::uint16_t> parse_spent(std::string_view field) {
    unsigned base = 10;
    if (field.size() > 2 && field[0] == '0' && field[1] == 'x') {
        base = 16;
        field.remove_prefix(2);
    } else if (!field.empty() && field[0] == '+') {
        field.remove_prefix(1);
    }
    if (field.empty()) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (char c : field) {
        auto digit = digit_value(c, base);
        if (!digit) {
            return std::nullopt;
        }
        value = value * base + *digit;
        if (value > 0xFFFF) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint16_t>(value);
}

std::string record_error(std::size_t record, std::string_view what) {
    return "record " + std::to_string(record) + ": " + std::string(what);
}

// A data record's four columns; the texts are views into the record just read.
struct RecordFields {
    std::string_view label;
    std::uint16_t spent = 0;
    std::string_view bin;
    DateTime date;
};

Result<RecordFields, std::string> decode_record(const RecordReader& record, const Layout& layout,
                                                std::size_t number) {
    if (record.size() != layout.field_count) {
        return fail(record_error(number, "found " + std::to_string(record.size()) +
                                             " fields, but the header has " +
                                             std::to_string(layout.field_count)));
    }
    if (!is_valid_utf8(record.raw_record())) {
        return fail(record_error(number, "invalid UTF-8"));
    }
    RecordFields fields;
    for (std::size_t i = 0; i < layout.columns.size(); ++i) {
        if (!layout.columns[i]) {
            continue;
        }
        const std::string_view field = record.field(i);
        switch (*layout.columns[i]) {
            case Column::Label:
                fields.label = field;
                break;
            case Column::Bin:
                fields.bin = field;
                break;
            case Column::Spent: {
                auto spent = parse_spent(field);
                if (!spent) {
                    return fail(record_error(
                        number,
                        "field `spent`: not a number from 0 to 65535: " + std::string(field)));
                }
                fields.spent = *spent;
                break;
            }
            case Column::Date: {
                auto date = parse_date_time(field);
                if (!date) {
                    return fail(record_error(
                        number, "field `date`: " + std::string(message(date.error()))));
                }
                fields.date = date.value();
                break;
            }
        }
    }
    return fields;
}

// Reads the whole text by the rules of a period file and hands each data record's fields, with
// the record's number, to on_record; the first bad record ends the read with its message. The
// reader and the check of a file differ only in what they do with the fields.
template <typename OnRecord>
Result<void, std::string> read_records(std::string_view text, OnRecord&& on_record) {
    RecordReader reader(text);
    if (!reader.next()) {
        return success;
    }
    const Layout layout = layout_of(reader);
    for (std::size_t number = 0; reader.next(); ++number) {
        if (number == 0) {
            TEMBRA_TRY(check_columns(layout));
        }
        // Row n is entry n: a row past the last index would share one with an earlier row, and a
        // rewrite would put the two side by side.
        if (number > MAX_ENTRY_INDEX) {
            return fail(record_error(number, TOO_MANY_ROWS));
        }
        on_record(TEMBRA_TRY(decode_record(reader, layout, number)),
                  static_cast<std::uint16_t>(number));
    }
    return success;
}

}  // namespace

void write_period_csv(const std::vector<TaskEntry>& entries, std::string& text) {
    text.clear();
    if (entries.empty()) {
        return;
    }
    std::size_t estimate = header_row.size();
    for (const auto& entry : entries) {
        estimate += entry.label.size() + entry.bin.size() + 40;
    }
    text.reserve(estimate);
    text.append(header_row);
    for (const auto& entry : entries) {
        append_field(text, entry.label);
        text.push_back(',');
        append_number(text, entry.spent);
        text.push_back(',');
        append_field(text, entry.bin);
        text.push_back(',');
        append_date_time(text, entry.date);
        text.push_back('\n');
    }
}

Result<std::vector<TaskEntry>, std::string> read_period_csv(std::string_view text) {
    std::vector<TaskEntry> entries;
    TEMBRA_TRY(read_records(text, [&](const RecordFields& fields, std::uint16_t index) {
        RecordedTaskEntry row{std::string(fields.label), fields.spent, std::string(fields.bin),
                              fields.date};
        entries.push_back(std::move(row).to_entry(index));
    }));
    return entries;
}

Result<void, std::string> check_period_csv(std::string_view text) {
    return read_records(text, [](const RecordFields&, std::uint16_t) {});
}

}  // namespace tembra::core
