#pragma once

// Verification of minisign signatures: Ed25519 over the content itself (the legacy "Ed" form) or
// over its BLAKE2b-512 hash ("ED"), plus the global signature over the trusted comment.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tembra/core/result.hpp"

namespace tembra::updater {

// public_key: base64 text of a minisign public-key file; signature: base64 text of a minisign
// signature file.
Result<void, std::string> verify_minisign(std::span<const std::uint8_t> content,
                                          std::string_view public_key, std::string_view signature);

}  // namespace tembra::updater
