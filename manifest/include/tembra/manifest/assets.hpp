#pragma once

// The front end's files as the build embedded them: brotli-compressed, by path.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tembra/shell/app_description.hpp"

namespace tembra::manifest {

struct AssetEntry {
    std::string_view path;  // "/index.html"
    const unsigned char* compressed;
    std::size_t compressed_size;
    std::size_t size;         // decompressed
    std::string_view sha384;  // base64 digest of the decompressed bytes
};

// Generated per bundle.
std::span<const AssetEntry> asset_entries();
std::string_view script_hash();

// The decompressed bytes of the file at the path, or nothing when it is not embedded.
std::optional<std::string> lookup_asset(std::string_view path);

shell::EmbeddedAssets embedded_assets();

}  // namespace tembra::manifest
