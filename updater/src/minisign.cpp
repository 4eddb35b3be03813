/*
 * Checks minisign signatures with libsodium. The constructor decodes the base64 key and signature
 * files, parses their lines, and checks that the key ids match; any failure is kept for verify()
 * to report. Callers feed the content to update() in order and then call verify(), which checks
 * the Ed25519 signature either over the content or over its BLAKE2b hash. It then checks the
 * global signature over the signature and the trusted comment.
 */
#include "tembra/updater/minisign.hpp"

#include <sodium.h>

#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "tembra/core/utf8.hpp"

namespace tembra::updater {
namespace {

constexpr std::size_t KEY_ID_SIZE = 8;
constexpr std::string_view UNTRUSTED_PREFIX = "untrusted comment: ";
constexpr std::string_view TRUSTED_PREFIX = "trusted comment: ";

struct PublicKey {
    std::array<std::uint8_t, KEY_ID_SIZE> key_id;
    std::array<std::uint8_t, crypto_sign_PUBLICKEYBYTES> key;
};

enum class Algorithm { Plain, Prehashed };

struct Signature {
    Algorithm algorithm;
    std::array<std::uint8_t, KEY_ID_SIZE> key_id;
    std::array<std::uint8_t, crypto_sign_BYTES> signature;
    std::string trusted_comment;
    std::array<std::uint8_t, crypto_sign_BYTES> global_signature;
};

std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text) {
    // Every 4 characters hold at most 3 bytes, and the extra 3 cover a final partial group. For
    // example, 56 characters give room for 45 bytes.
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    // Blanks and line breaks are skipped. Decoding must also reach the end of the text, so
    // trailing garbage is rejected rather than ignored.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), " \t\r\n", &length,
                          &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size())
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

// The lines of a minisign file; a final line break is optional, CR LF is accepted.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Both minisign files arrive base64-encoded as a whole, so the file text is decoded before its own
// lines are read.
Result<std::string, std::string> decode_file_text(std::string_view base64, const char* what) {
    const auto bytes = decode_base64(base64);
    if (!bytes)
        return fail(std::string("the ") + what + " is not valid base64");
    std::string text(bytes->begin(), bytes->end());
    if (!core::is_valid_utf8(text))
        return fail(std::string("the decoded ") + what + " is not valid UTF-8 text");
    return text;
}

// The second line must decode to 42 bytes: "Ed", an 8-byte key id, and the 32-byte Ed25519 key.
Result<PublicKey, std::string> read_public_key(std::string_view base64) {
    auto text = TEMBRA_TRY(decode_file_text(base64, "public key"));
    const auto lines = lines_of(text);
    if (lines.size() < 2 || !lines[0].starts_with(UNTRUSTED_PREFIX))
        return fail("the public key is not a minisign public-key file");
    const auto bytes = decode_base64(lines[1]);
    if (!bytes || bytes->size() != 2 + KEY_ID_SIZE + crypto_sign_PUBLICKEYBYTES ||
        std::memcmp(bytes->data(), "Ed", 2) != 0)
        return fail("the public key is not a minisign Ed25519 key");
    PublicKey key;
    std::memcpy(key.key_id.data(), bytes->data() + 2, KEY_ID_SIZE);
    std::memcpy(key.key.data(), bytes->data() + 2 + KEY_ID_SIZE, key.key.size());
    return key;
}

// The expected lines are: an untrusted comment, the signature in base64, a trusted comment, and
// the global signature in base64. Any lines after these are ignored.
Result<Signature, std::string> read_signature(std::string_view base64) {
    auto text = TEMBRA_TRY(decode_file_text(base64, "signature"));
    const auto lines = lines_of(text);
    if (lines.size() < 4 || !lines[0].starts_with(UNTRUSTED_PREFIX) ||
        !lines[2].starts_with(TRUSTED_PREFIX))
        return fail("the signature is not a minisign signature file");
    const auto bytes = decode_base64(lines[1]);
    // That is 74 bytes: a 2-byte algorithm tag, an 8-byte key id, and a 64-byte signature.
    if (!bytes || bytes->size() != 2 + KEY_ID_SIZE + crypto_sign_BYTES)
        return fail("the signature is not a minisign Ed25519 signature");
    Signature signature;
    // "Ed" signs the content directly, while "ED" signs its 64-byte BLAKE2b hash.
    if (std::memcmp(bytes->data(), "Ed", 2) == 0)
        signature.algorithm = Algorithm::Plain;
    else if (std::memcmp(bytes->data(), "ED", 2) == 0)
        signature.algorithm = Algorithm::Prehashed;
    else
        return fail("the signature uses an unsupported algorithm");
    std::memcpy(signature.key_id.data(), bytes->data() + 2, KEY_ID_SIZE);
    std::memcpy(signature.signature.data(), bytes->data() + 2 + KEY_ID_SIZE, crypto_sign_BYTES);
    signature.trusted_comment = std::string(lines[2].substr(TRUSTED_PREFIX.size()));
    const auto global = decode_base64(lines[3]);
    if (!global || global->size() != crypto_sign_BYTES)
        return fail("the signature's global signature is not valid");
    std::memcpy(signature.global_signature.data(), global->data(), crypto_sign_BYTES);
    return signature;
}

}  // namespace

struct MinisignVerifier::State {
    // Parsing starts as a failure with an empty message, and the constructor always replaces it.
    Result<std::pair<PublicKey, Signature>, std::string> parsed = fail("");
    crypto_generichash_state hash;
};

MinisignVerifier::MinisignVerifier(std::string_view public_key, std::string_view signature_text)
    : m_state(std::make_unique<State>()) {
    // A parse failure is stored rather than thrown, so construction always succeeds and the
    // message comes out of verify().
    m_state->parsed = [&]() -> Result<std::pair<PublicKey, Signature>, std::string> {
        if (sodium_init() < 0)
            return fail("the signature verifier could not be initialised");
        auto key = TEMBRA_TRY(read_public_key(public_key));
        auto signature = TEMBRA_TRY(read_signature(signature_text));
        if (key.key_id != signature.key_id)
            return fail("the signature was made with a different key than the public key");
        return std::pair{key, signature};
    }();
    // The hash is always initialised with a 64-byte output, whether or not it will be used.
    crypto_generichash_init(&m_state->hash, nullptr, 0, crypto_generichash_BYTES_MAX);
}

MinisignVerifier::~MinisignVerifier() = default;
MinisignVerifier::MinisignVerifier(MinisignVerifier&&) noexcept = default;
MinisignVerifier& MinisignVerifier::operator=(MinisignVerifier&&) noexcept = default;

// With the plain form, or when parsing failed, pieces are not hashed and this does nothing.
void MinisignVerifier::update(std::span<const std::uint8_t> piece) {
    if (m_state->parsed && m_state->parsed.value().second.algorithm == Algorithm::Prehashed)
        crypto_generichash_update(&m_state->hash, piece.data(), piece.size());
}

// The prehashed form ignores `content` and uses the hash built by update(), so every piece must
// have been passed in before this call.
Result<void, std::string> MinisignVerifier::verify(std::span<const std::uint8_t> content) {
    if (!m_state->parsed)
        return m_state->parsed.failure();
    const auto& [k, s] = m_state->parsed.value();

    int verified = -1;
    if (s.algorithm == Algorithm::Prehashed) {
        std::array<std::uint8_t, crypto_generichash_BYTES_MAX> hash;
        crypto_generichash_final(&m_state->hash, hash.data(), hash.size());
        verified =
            crypto_sign_verify_detached(s.signature.data(), hash.data(), hash.size(), k.key.data());
    } else {
        verified = crypto_sign_verify_detached(s.signature.data(), content.data(), content.size(),
                                               k.key.data());
    }
    if (verified != 0)
        return fail("the signature does not verify the downloaded content");

    // The trusted comment is signed together with the signature itself.
    std::vector<std::uint8_t> global(s.signature.begin(), s.signature.end());
    global.insert(global.end(), s.trusted_comment.begin(), s.trusted_comment.end());
    if (crypto_sign_verify_detached(s.global_signature.data(), global.data(), global.size(),
                                    k.key.data()) != 0)
        return fail("the signature's trusted comment does not verify");
    return success;
}

Result<void, std::string> verify_minisign(std::span<const std::uint8_t> content,
                                          std::string_view public_key, std::string_view signature) {
    // Feeding the whole content as one piece builds the hash for the prehashed form. The plain
    // form reads the content again inside verify().
    MinisignVerifier verifier(public_key, signature);
    verifier.update(content);
    return verifier.verify(content);
}

}  // namespace tembra::updater
