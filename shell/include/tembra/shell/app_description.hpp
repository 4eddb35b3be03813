#pragma once

// The compiled-in application description the shell runs: identity, declared windows, update
// settings, icon, embedded assets and the permission grants. manifest/ builds the one we ship.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tembra/shell/grants.hpp"

namespace tembra::shell {

struct WindowSpec {
    std::string label;
    std::string page = "index.html";
    std::string title;
    int width = 800;
    int height = 600;
    std::optional<int> min_width;
    std::optional<int> min_height;
    bool resizable = true;
    bool maximizable = true;
    bool decorations = true;
};

struct UpdaterSettings {
    std::vector<std::string> endpoints;
    std::string public_key;  // base64 text of a minisign public-key file
    std::string ca_bundle;   // PEM file of trusted authorities; empty: the updater's default
};

// The default icon of every window: 8-bit RGBA rows, width * height * 4 bytes.
struct WindowIcon {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The front end's files, served to every web view by path ("/index.html").
struct EmbeddedAssets {
    // The decompressed bytes of the file, or nothing when the path is not in the table.
    std::function<std::optional<std::string>(std::string_view path)> lookup;
    std::string script_hash;  // "'sha256-...'" of the page's inline module script
};

// What the build took the page from and the icons it bundles with the installer; kept in the
// executable, read by nothing at run time.
struct BundleSettings {
    std::string frontend_dist;       // relative to the folder of the configuration
    std::vector<std::string> icons;  // in the bundler's order
};

struct PackageVersion {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    friend bool operator==(const PackageVersion&, const PackageVersion&) = default;
};

// Name, version and descriptive texts of the executable's package.
struct PackageInfo {
    std::string name;
    PackageVersion version;
    std::string authors;
    std::string description;
    std::string package_name;  // the back end's package name
};

struct AppDescription {
    std::string product_name;
    std::string version;
    std::string identifier;
    std::vector<WindowSpec> windows;  // created at start-up
    BundleSettings bundle;
    PackageInfo package;
    UpdaterSettings updater;
    WindowIcon icon;
    EmbeddedAssets assets;
    GrantTable grants;                      // who may call the platform commands
    std::vector<std::string> page_scripts;  // added to every page after the shell's own script
};

}  // namespace tembra::shell
