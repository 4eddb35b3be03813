/*
 * Quotes a piece of text for an error message: it wraps the text in double quotes and escapes
 * quotes, backslashes, control characters and bytes that are not valid UTF-8. quote_for_message
 * walks the text one UTF-8 sequence at a time with utf8_sequence_length. Single bytes go to
 * append_escaped_byte, and multi-byte line breaks or invisible controls go to is_control_sequence;
 * every other sequence is copied unchanged. Output stops before QUOTED_PREFIX_BYTES input bytes
 * would be passed, and a cut text ends with its full size.
 */
#include "tembra/core/message_quote.hpp"

#include <algorithm>

#include "tembra/core/utf8.hpp"

namespace tembra::core {

namespace {

constexpr char HEX[] = "0123456789abcdef";

// Writes value in lowercase hex without leading zeros, reading six nibbles from bit 20 down, which
// covers code points up to 0x10FFFF. The last nibble is always written, so zero gives "0"; 0x2028
// gives "2028" and 0x7 gives "7".
void append_hex(std::string& out, unsigned value) {
    bool started = false;
    for (int shift = 20; shift >= 0; shift -= 4) {
        const unsigned digit = (value >> shift) & 0xF;
        if (digit != 0 || started || shift == 0) {
            out += HEX[digit];
            started = true;
        }
    }
}

void append_code_point_escape(std::string& out, unsigned code_point) {
    out += "\\u{";
    append_hex(out, code_point);
    out += '}';
}

// U+0080 to U+009F, U+2028 and U+2029 break lines or are invisible as well.
bool is_control_sequence(std::string_view sequence, unsigned& code_point) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(sequence[i]); };
    // C2 80..9F encodes U+0080..U+009F, and its second byte equals the code point, so C2 85 gives
    // 0x85.
    if (sequence.size() == 2 && byte(0) == 0xC2 && byte(1) <= 0x9F) {
        code_point = byte(1);
        return true;
    }
    if (sequence.size() == 3 && byte(0) == 0xE2 && byte(1) == 0x80 &&
        (byte(2) == 0xA8 || byte(2) == 0xA9)) {
        // E2 80 A8 gives 0x2000 + 0x28 = 0x2028, and E2 80 A9 gives 0x2029.
        code_point = 0x2000 + (byte(2) & 0x3F);
        return true;
    }
    return false;
}

void append_escaped_byte(std::string& out, unsigned char c) {
    switch (c) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            break;
    }
    if (c < 0x20 || c == 0x7F) {
        append_code_point_escape(out, c);
    } else {
        out += static_cast<char>(c);
    }
}

}  // namespace

std::string quote_for_message(std::string_view text) {
    std::string out = "\"";
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = utf8_sequence_length(text, at);
        // Stops before any sequence that would end past the limit, so a multi-byte character is
        // never split; an invalid byte counts as one byte.
        if (at + std::max<std::size_t>(length, 1) > QUOTED_PREFIX_BYTES) {
            break;
        }
        // A byte that starts no valid sequence is written as \x and two hex digits, so 0xFF
        // becomes \xff, and the walk moves on by one byte.
        if (length == 0) {
            const auto byte = static_cast<unsigned char>(text[at]);
            out += "\\x";
            out += HEX[byte >> 4];
            out += HEX[byte & 0xF];
            ++at;
            continue;
        }
        const std::string_view sequence = text.substr(at, length);
        unsigned code_point = 0;
        if (length == 1) {
            append_escaped_byte(out, static_cast<unsigned char>(sequence[0]));
        } else if (is_control_sequence(sequence, code_point)) {
            append_code_point_escape(out, code_point);
        } else {
            out += sequence;
        }
        at += length;
    }
    out += '"';
    // at is below the size only when the loop broke at the limit; the suffix then gives the whole
    // input's size, not the shown part's.
    if (at < text.size()) {
        out += "... (" + std::to_string(text.size()) + " bytes)";
    }
    return out;
}

}  // namespace tembra::core
