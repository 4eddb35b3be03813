/*
 * Picks a served path's content type from the first listed extension it ends with, else a generic
 * binary type.
 */
#include "content_type.hpp"

#include <array>
#include <utility>

namespace tembra::shell {

std::string_view content_type_for(std::string_view path) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> types{{
        {".html", "text/html"},
        {".js", "text/javascript"},
        {".css", "text/css"},
        {".wasm", "application/wasm"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
    }};
    // Matching is by suffix and case-sensitive, so "/app.JS" falls through to the default.
    for (const auto& [extension, type] : types)
        if (path.ends_with(extension))
            return type;
    return "application/octet-stream";
}

}  // namespace tembra::shell
