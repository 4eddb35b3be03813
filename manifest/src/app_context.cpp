#include "tembra/manifest/app_context.hpp"

#include "icon.hpp"
#include "manifest_settings.hpp"
#include "tembra/manifest/assets.hpp"
#include "tembra/manifest/grant_table.hpp"
#include "tembra/shell/page_scripts.hpp"

namespace tembra::manifest {

shell::AppDescription build_app_context() {
    shell::AppDescription description;
    description.product_name = "Tembra";
    description.version = "0.4.0";
    description.identifier = kIdentifier;

    shell::WindowSpec main;
    main.label = "main";
    main.page = "index.html";
    main.title = description.product_name;
    main.width = 900;
    main.height = 600;
    main.min_width = 900;
    main.decorations = false;
    description.windows.push_back(main);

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
