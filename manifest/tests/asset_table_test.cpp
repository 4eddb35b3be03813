/*
 * Checks the embedded asset table against the fixture bundle on disk. The table must hold the same
 * set of files with equal bytes and matching SHA-384 digests, and the file names must carry
 * hashes. The index page's integrity attributes and inline script hash must match the embedded
 * bytes. base64_digest hashes with OpenSSL and base64-encodes the result, serving both the SHA-384
 * and SHA-256 checks.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <filesystem>
#include <regex>

#include "tembra/manifest/assets.hpp"
#include "temp_folder.hpp"

namespace tembra::manifest {
namespace {

const std::filesystem::path kBundle = TEMBRA_FIXTURE_BUNDLE;

using core::testing::read_text;

std::string base64_digest(const EVP_MD* kind, const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, kind, nullptr);
    // Leaves room for the base64 text plus the terminator that EVP_EncodeBlock writes: a 48-byte
    // SHA-384 digest needs 4*((48+2)/3)+1 = 65.
    std::string text(4 * ((size + 2) / 3) + 1, '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), digest,
                                  static_cast<int>(size));
    // Trims the text to the returned length, dropping the terminator. A 32-byte SHA-256 digest
    // leaves 44 characters.
    text.resize(static_cast<std::size_t>(written));
    return text;
}

TEST(AssetTable, EmbedsExactlyTheBundleFiles) {
    std::size_t files = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(kBundle))
        if (file.is_regular_file())
            ++files;
    // Only regular files are counted, so folders in the bundle do not inflate the expected number.
    ASSERT_EQ(asset_entries().size(), files);
    for (const auto& entry : asset_entries()) {
        SCOPED_TRACE(std::string(entry.path));
        auto bytes = lookup_asset(entry.path);
        ASSERT_TRUE(bytes.has_value());
        // Entry paths start with a slash, and substr(1) makes them relative. Joining an absolute
        // path would replace kBundle instead of extending it.
        EXPECT_EQ(*bytes, read_text(kBundle / entry.path.substr(1)));
        EXPECT_EQ(entry.sha384, base64_digest(EVP_sha384(), *bytes));
        // The compressed size must stay below the decompressed size plus 16.
        EXPECT_LT(entry.compressed_size, entry.size + 16);
    }
}

TEST(AssetTable, NamesFilesAfterTheirContents) {
    std::vector<std::string> paths;
    for (const auto& entry : asset_entries())
        paths.emplace_back(entry.path);
    auto has = [&](const std::string& pattern) {
        std::regex re(pattern);
        return std::any_of(paths.begin(), paths.end(),
                           [&](const std::string& p) { return std::regex_match(p, re); });
    };
    EXPECT_TRUE(has("/index\\.html"));
    EXPECT_TRUE(has("/tembra-ui-[0-9a-f]{16}\\.js"));
    EXPECT_TRUE(has("/tembra-ui-[0-9a-f]{16}_bg\\.wasm"));
    EXPECT_TRUE(has("/main-[0-9a-f]{16}\\.css"));
    EXPECT_TRUE(has("/about-[0-9a-f]{16}\\.css"));
    EXPECT_TRUE(has("/titlebar-[0-9a-f]{16}\\.css"));
    EXPECT_TRUE(has("/assets/icon\\.png"));
    // Lookup matches paths exactly, so a name without its hash or without the leading slash finds
    // nothing.
    EXPECT_FALSE(lookup_asset("/tembra-ui.js").has_value());
    EXPECT_FALSE(lookup_asset("index.html").has_value());
}

// Every file the page names carries the digest of the embedded bytes; the script hash is that
// of the inline module script.
TEST(AssetTable, PageNamesEmbeddedFilesWithTheirDigests) {
    auto page = lookup_asset("/index.html").value();
    // Matches an href together with a sha384 integrity value that follows it later in the same
    // tag.
    std::regex reference("(?:href)=\"(/[^\"]+)\"[^>]*integrity=\"sha384-([^\"]+)\"");
    int checked = 0;
    for (std::sregex_iterator it(page.begin(), page.end(), reference), end; it != end; ++it) {
        auto bytes = lookup_asset((*it)[1].str());
        ASSERT_TRUE(bytes.has_value()) << (*it)[1];
        EXPECT_EQ((*it)[2].str(), base64_digest(EVP_sha384(), *bytes));
        ++checked;
    }
    EXPECT_EQ(checked, 5);  // three sheets, the loader and the module

    std::smatch script;
    ASSERT_TRUE(
        std::regex_search(page, script,
                          std::regex("<script type=\"module\" nonce=\"([A-Za-z0-9+/]{24})\">"
                                     "([^<]*)</script>")));
    // The hash is quoted and prefixed the way a Content-Security-Policy source is written, which
    // gives the 53 characters checked next.
    EXPECT_EQ(script_hash(), "'sha256-" + base64_digest(EVP_sha256(), script[2].str()) + "'");
    EXPECT_EQ(script_hash().size(), 53u);
    EXPECT_NE(page.find("<body id=\"body-main\">"), std::string::npos);
}

}  // namespace
}  // namespace tembra::manifest
