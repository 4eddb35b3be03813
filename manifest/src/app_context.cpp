/*
 * Fills the application description from compile-time settings and the generated builders. It sets
 * the name and a dotted version, one frameless main window, the bundle and package data, and the
 * update endpoint and key. The window icon, embedded assets, grants and page scripts each come
 * from their own builder.
 */
#include "tembra/manifest/app_context.hpp"

#include <string>

#include "icon.hpp"
#include "manifest_settings.hpp"
#include "tembra/manifest/assets.hpp"
#include "tembra/manifest/grant_table.hpp"
#include "tembra/shell/page_scripts.hpp"

namespace tembra::manifest {
namespace {

std::string version_text(const shell::PackageVersion& version) {
    // Joins the three numbers with dots, so version {0, 4, 0} gives "0.4.0".
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
           std::to_string(version.patch);
}

}  // namespace

shell::AppDescription build_app_context() {
    shell::AppDescription description;
    description.product_name = "Tembra";
    description.version = version_text(kVersion);
    description.identifier = kIdentifier;

    shell::WindowSpec main;
    main.label = "main";
    main.page = "index.html";
    // Reuses the product name set above, so the window title and the name stay equal.
    main.title = description.product_name;
    main.width = 900;
    main.height = 600;
    // The minimum width equals the starting width; no minimum height is set.
    main.min_width = 900;
    main.decorations = false;
    description.windows.push_back(main);

    description.bundle.frontend_dist = "../dist";
    description.bundle.icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                "icons/icon.icns", "icons/icon.ico"};
    description.package = {description.product_name, kVersion, "you", "A desktop application",
                           kPackageName};

    description.updater.endpoints = {std::string("https://") + kUpdateHost +
                                     "/tembra/updates/latest.json"};
    description.updater.public_key = kUpdatePublicKey;
    description.icon = window_icon();
    description.assets = embedded_assets();
    description.grants = grant_table();
    description.page_scripts = shell::platform_page_scripts();
    return description;
}

}  // namespace tembra::manifest
