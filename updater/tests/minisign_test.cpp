/*
 * Tests verify_minisign against keys and signatures made by the real minisign tool through the
 * Signer fixture. It checks that both signature forms are accepted, that an edited trusted comment
 * is refused, and that malformed keys or signature files are refused with a message naming the
 * stage that failed.
 */
#include "tembra/updater/minisign.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sodium.h>

#include "update_fixture.hpp"

namespace tembra::updater {
namespace {

using ::testing::StartsWith;

// Views the string's bytes without copying, in the form the verifier takes.
std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Decodes standard padded base64 with libsodium into the raw minisign file text. A buffer the size
// of the input is always large enough, and length trims it afterwards.
std::string decode(const std::string& base64) {
    std::string bytes(base64.size(), '\0');
    std::size_t length = 0;
    sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), base64.data(),
                      base64.size(), nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL);
    bytes.resize(length);
    return bytes;
}

class Minisign : public ::testing::Test {
protected:
    testing::Signer m_signer;
    const std::string m_content = "the package";
};

TEST_F(Minisign, AcceptsBothSignatureForms) {
    // Legacy signatures are made with minisign's -l flag; Prehashed is the signer's default.
    for (const auto form : {testing::SignatureForm::Prehashed, testing::SignatureForm::Legacy}) {
        const auto verified = verify_minisign(bytes_of(m_content), m_signer.public_key(),
                                              m_signer.sign(m_content, form));
        EXPECT_TRUE(verified.ok()) << verified.error();
    }
}

// minisign signs the trusted comment together with the signature: changing it must be caught
// even though the content's signature still holds.
TEST_F(Minisign, RefusesAnAlteredTrustedComment) {
    // Editing the decoded file and re-encoding it leaves the signature lines intact, so only the
    // check over the trusted comment can fail. The search text depends on the comment the Signer
    // fixture passes to minisign.
    std::string file = decode(m_signer.sign(m_content));
    const std::string original = "trusted comment: tembra test release";
    const std::size_t at = file.find(original);
    ASSERT_NE(at, std::string::npos);
    file.replace(at, original.size(), "trusted comment: tembra test release 2");
    const auto verified =
        verify_minisign(bytes_of(m_content), m_signer.public_key(), testing::base64(file));
    ASSERT_FALSE(verified.ok());
    EXPECT_EQ(verified.error(), "the signature's trusted comment does not verify");
}

TEST_F(Minisign, RefusesKeysAndSignaturesThatAreNotMinisignFiles) {
    const std::string signature = m_signer.sign(m_content);
    const std::string key = m_signer.public_key();
    struct Case {
        const char* name;
        std::string key;
        std::string signature;
        std::string error;
    };
    // Each row breaks one stage in turn: the key's base64, the key's UTF-8, the key file's layout
    // with its first line removed, the signature's base64, and a signature file cut to 60 bytes.
    // StartsWith allows the message to add detail after the expected prefix.
    const Case cases[] = {
        {"key not base64", "%%%", signature, "the public key is not valid base64"},
        {"key not text", testing::base64("\xff\xfe"), signature,
         "the decoded public key is not valid UTF-8 text"},
        {"key without its comment", testing::base64(decode(key).substr(decode(key).find('\n') + 1)),
         signature, "the public key is not a minisign public-key file"},
        {"signature not base64", key, "not base64!", "the signature is not valid base64"},
        {"signature cut short", key, testing::base64(decode(signature).substr(0, 60)),
         "the signature is not a minisign signature file"},
    };
    for (const Case& c : cases) {
        const auto verified = verify_minisign(bytes_of(m_content), c.key, c.signature);
        ASSERT_FALSE(verified.ok()) << c.name;
        EXPECT_THAT(verified.error(), StartsWith(c.error)) << c.name;
    }
}

}  // namespace
}  // namespace tembra::updater
