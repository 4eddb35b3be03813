/*
 * Checks that a byte string is well-formed UTF-8 in one forward pass. Each lead byte fixes the
 * sequence length and its payload bits. The continuation bytes are then checked and folded in, and
 * the decoded code point is range-checked.
 */
#include "utf8.hpp"

namespace tembra::preferences {

bool is_valid_utf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        size_t length;
        char32_t code_point;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xc2 && lead <= 0xdf) {
            // Lead bytes 0xc0 and 0xc1 fall through to the refusal, because any two-byte form they
            // start is overlong.
            length = 2;
            code_point = lead & 0x1f;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            code_point = lead & 0x0f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            code_point = lead & 0x07;
        } else {
            return false;
        }
        if (text.size() - i < length) {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            auto byte = static_cast<unsigned char>(text[i + k]);
            if ((byte & 0xc0) != 0x80) {
                return false;
            }
            code_point = (code_point << 6) | (byte & 0x3f);
        }
        // For example, E0 80 80 decodes to 0, which is below 0x800, so it is refused as overlong.
        bool overlong =
            (length == 3 && code_point < 0x800) || (length == 4 && code_point < 0x10000);
        bool surrogate = code_point >= 0xd800 && code_point <= 0xdfff;
        if (overlong || surrogate || code_point > 0x10ffff) {
            return false;
        }
        i += length;
    }
    return true;
}

}  // namespace tembra::preferences
