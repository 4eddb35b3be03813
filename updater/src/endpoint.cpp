/*
 * Builds the update check URL from a configured endpoint template. The current version is escaped
 * first, then all six placeholder spellings (braced and percent-encoded) are replaced, and the
 * result goes to the URL parser.
 */
#include "tembra/updater/endpoint.hpp"

#include <array>
#include <cstdio>
#include <utility>

#include "url.hpp"

namespace tembra::updater {
namespace {

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement that contains the placeholder
    // is not matched again.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A "+" would read as a blank in a query, and control characters cannot stand in a URL.
std::string encode_version(std::string_view version) {
    std::string encoded;
    for (const char c : version) {
        const auto byte = static_cast<unsigned char>(c);
        // For example, "1.0.0+build" becomes "1.0.0%2Bbuild" and a tab becomes "%09".
        if (byte < 0x20 || byte == 0x7F || c == '+') {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", byte);
            encoded += escape;
        } else {
            encoded += c;
        }
    }
    return encoded;
}

}  // namespace

Result<std::string, std::string> endpoint_url(std::string endpoint,
                                              std::string_view current_version) {
    const std::string version = encode_version(current_version);
    // The percent-encoded spellings cover templates that were stored already escaped, where the
    // braces read %7B and %7D.
    const std::array<std::pair<std::string_view, std::string_view>, 6> placeholders = {{
        {"%7B%7Bcurrent_version%7D%7D", version},
        {"%7B%7Btarget%7D%7D", UPDATE_TARGET},
        {"%7B%7Barch%7D%7D", UPDATE_ARCH},
        {"{{current_version}}", version},
        {"{{target}}", UPDATE_TARGET},
        {"{{arch}}", UPDATE_ARCH},
    }};
    for (const auto& [placeholder, value] : placeholders)
        replace_all(endpoint, placeholder, value);
    return parse_absolute_url(endpoint);
}

}  // namespace tembra::updater
