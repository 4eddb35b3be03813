/*
 * Finds an embedded front-end file by exact path and decompresses it with brotli into a buffer
 * sized from the entry's recorded decompressed length.
 */
#include <brotli/decode.h>

#include "tembra/manifest/assets.hpp"

namespace tembra::manifest {

std::optional<std::string> lookup_asset(std::string_view path) {
    for (const auto& entry : asset_entries()) {
        if (entry.path != path)
            continue;
        std::string bytes(entry.size, '\0');
        std::size_t size = bytes.size();
        auto* out = reinterpret_cast<std::uint8_t*>(bytes.data());
        // A decoding failure, or an output length other than the recorded one, yields nothing
        // rather than partial bytes.
        if (BrotliDecoderDecompress(entry.compressed_size, entry.compressed, &size, out) !=
                BROTLI_DECODER_RESULT_SUCCESS ||
            size != entry.size)
            return std::nullopt;
        return bytes;
    }
    return std::nullopt;
}

shell::EmbeddedAssets embedded_assets() {
    // Gives the shell lookup_asset itself as the lookup function, together with the script hash as
    // a string.
    return {lookup_asset, std::string(script_hash())};
}

}  // namespace tembra::manifest
