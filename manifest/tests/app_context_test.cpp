/*
 * Builds the description in each test and pins its values: the identity and version, the package
 * and bundle data, the one frameless main window, the decoded 32 by 32 icon, and the update
 * endpoint and key. Where a value comes from generated settings, the test checks only its shape,
 * such as a nonempty identifier or a key made of base64 characters only.
 */
#include <gtest/gtest.h>

#include "tembra/manifest/app_context.hpp"
#include "tembra/shell/page_scripts.hpp"

namespace tembra::manifest {
namespace {

TEST(AppContext, DescribesTheApplication) {
    auto description = build_app_context();
    EXPECT_EQ(description.product_name, "Tembra");
    // Expects kVersion to be {0, 4, 0} once version_text has formatted it.
    EXPECT_EQ(description.version, "0.4.0");
    EXPECT_FALSE(description.identifier.empty());
    EXPECT_EQ(description.page_scripts, shell::platform_page_scripts());
    EXPECT_TRUE(description.assets.lookup("/index.html").has_value());
    // 53 characters is one quote, "sha256-" (7), a 44-character base64 SHA-256 digest, and a
    // closing quote.
    EXPECT_EQ(description.assets.script_hash.size(), 53u);
}

TEST(AppContext, CarriesThePackageInformationAndBundleSettings) {
    auto description = build_app_context();
    const auto& package = description.package;
    EXPECT_EQ(package.name, "Tembra");
    EXPECT_EQ(package.version, (shell::PackageVersion{0, 4, 0}));
    EXPECT_EQ(package.authors, "you");
    EXPECT_FALSE(package.description.empty());
    EXPECT_FALSE(package.package_name.empty());
    EXPECT_EQ(description.bundle.frontend_dist, "../dist");
    EXPECT_EQ(
        description.bundle.icons,
        (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                  "icons/icon.icns", "icons/icon.ico"}));
}

TEST(AppContext, DeclaresTheFramelessMainWindow) {
    auto description = build_app_context();
    ASSERT_EQ(description.windows.size(), 1u);
    const auto& main = description.windows[0];
    EXPECT_EQ(main.label, "main");
    EXPECT_EQ(main.page, "index.html");
    EXPECT_EQ(main.title, "Tembra");
    EXPECT_EQ(main.width, 900);
    EXPECT_EQ(main.height, 600);
    EXPECT_EQ(main.min_width, 900);
    EXPECT_FALSE(main.min_height.has_value());
    // build_app_context does not set these two fields, so these checks cover their default values.
    EXPECT_TRUE(main.resizable);
    EXPECT_TRUE(main.maximizable);
    EXPECT_FALSE(main.decorations);
}

TEST(AppContext, CarriesTheDecodedIconAndUpdateSettings) {
    auto description = build_app_context();
    EXPECT_EQ(description.icon.width, 32);
    EXPECT_EQ(description.icon.height, 32);
    // Four bytes per pixel: 32 × 32 × 4 = 4096.
    ASSERT_EQ(description.icon.rgba.size(), std::size_t{32 * 32 * 4});
    // The corner of the round icon is transparent, its middle opaque.
    EXPECT_EQ(description.icon.rgba[3], 0);
    // Index 3 is the alpha of the first pixel. (16*32+12)*4+3 = 2099 is the alpha of row 16,
    // column 12.
    EXPECT_EQ(description.icon.rgba[(16 * 32 + 12) * 4 + 3], 255);

    ASSERT_EQ(description.updater.endpoints.size(), 1u);
    const auto& endpoint = description.updater.endpoints[0];
    EXPECT_EQ(endpoint.rfind("https://", 0), 0u);
    EXPECT_TRUE(endpoint.ends_with("/tembra/updates/latest.json"));
    // The base64 text of a minisign public-key file: its comment line, then the key.
    const auto& key = description.updater.public_key;
    EXPECT_EQ(key.rfind("dW50cnVzdGVkIGNvbW1lbnQ6", 0), 0u);  // "untrusted comment:"
    // Only base64 characters may appear, so the key carries no line breaks or spaces.
    EXPECT_EQ(
        key.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
        std::string::npos);
}

}  // namespace
}  // namespace tembra::manifest
