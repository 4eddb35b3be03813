#pragma once

// Verification of minisign signatures: Ed25519 over the content itself (the legacy "Ed" form) or
// over its BLAKE2b-512 hash ("ED"), plus the global signature over the trusted comment.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "tembra/core/result.hpp"

namespace tembra::updater {

// Verifies content that arrives in pieces: the prehashed form is hashed as the pieces come, so a
// download need not be read through once more at its end.
class MinisignVerifier {
public:
    // public_key: base64 text of a minisign public-key file; signature: base64 text of a minisign
    // signature file. A key or signature that does not decode is reported by verify().
    MinisignVerifier(std::string_view public_key, std::string_view signature);
    ~MinisignVerifier();
    MinisignVerifier(MinisignVerifier&&) noexcept;
    MinisignVerifier& operator=(MinisignVerifier&&) noexcept;

    // The content's next piece, in order.
    void update(std::span<const std::uint8_t> piece);
    // Checks the signature over the whole content, every piece of which update() has seen.
    Result<void, std::string> verify(std::span<const std::uint8_t> content);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The same for content at hand.
Result<void, std::string> verify_minisign(std::span<const std::uint8_t> content,
                                          std::string_view public_key, std::string_view signature);

}  // namespace tembra::updater
