#pragma once

// The compiled-in application description the shell runs: identity, declared windows, update
// settings, icon, embedded assets and the permission grants. manifest/ builds the one we ship.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
};

struct AppDescription {
    std::string product_name;
    std::string version;
    std::string identifier;
    std::vector<WindowSpec> windows;  // created at start-up
    UpdaterSettings updater;
};

}  // namespace tembra::shell
