/*
 * Validates UTF-8 strictly: no overlong forms, no surrogates and nothing above U+10FFFF.
 * utf8_sequence_length checks the one sequence at an offset and returns its length, or 0 when it
 * is invalid. is_valid_utf8 walks a whole text with it, skipping ASCII runs eight bytes at a time.
 */
#include "tembra/core/utf8.hpp"

#include <cstdint>

namespace tembra::core {

// Precondition: at must be below text.size(), because the lead byte is read without a check.
std::size_t utf8_sequence_length(std::string_view text, std::size_t at) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char lead = bytes[at];
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 needs a second byte of A0..BF to rule out overlong forms, and ED needs 80..9F to rule
        // out the surrogates U+D800..DFFF. Likewise, F0 needs 90 or above and F4 at most 8F.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        // The bytes 80..C1 (continuation bytes and overlong two-byte leads) and F5..FF start no
        // sequence.
        return 0;
    }
    // A sequence cut off by the end of the text counts as invalid.
    if (at + length > text.size() || bytes[at + 1] < low || bytes[at + 1] > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (bytes[at + k] < 0x80 || bytes[at + k] > 0xBF) {
            return 0;
        }
    }
    return length;
}

bool is_valid_utf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        // The texts checked are mostly ASCII: skip it eight bytes at a time.
        while (i + 8 <= size) {
            std::uint64_t chunk = 0;
            for (int k = 0; k < 8; ++k) {
                chunk |= static_cast<std::uint64_t>(bytes[i + k]) << (8 * k);
            }
            // Any byte with its top bit set stops the skip, and the per-sequence check then starts
            // at that chunk's first byte.
            if (chunk & 0x8080808080808080ULL) {
                break;
            }
            i += 8;
        }
        if (i == size) {
            break;
        }
        const std::size_t length = utf8_sequence_length(text, i);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

}  // namespace tembra::core
