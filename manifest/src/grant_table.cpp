/*
 * Expands a compact table of services, commands and windows into the shell's grant table, keyed by
 * "service/command". Every command in a row is granted to that row's window list. One service can
 * span several rows, as window does, so that different groups of its commands can go to different
 * windows.
 */
#include "tembra/manifest/grant_table.hpp"

#include <initializer_list>
#include <string>

namespace tembra::manifest {

namespace {

// One row: a service name, its commands, and the window labels allowed to call them.
struct ServiceGrants {
    const char* service;
    std::initializer_list<const char*> commands;
    std::initializer_list<const char*> windows;
};

// The window labels that most rows share.
const std::initializer_list<const char*> kAllWindows = {"about", "main", "preferences"};

// Commands are named "service/command"; the pages use only a few of them (see the shell's
// bridge), the rest are granted but have no body.
const ServiceGrants kTable[] = {
    {"app-info", {"name", "shell-version", "version"}, kAllWindows},
    {"events", {"emit", "emit-to", "listen", "unlisten"}, kAllWindows},
    {"image", {"from-bytes", "from-path", "new", "rgba", "size"}, kAllWindows},
    {"menu",
     {"append",
      "create-default",
      "get",
      "insert",
      "is-checked",
      "is-enabled",
      "items",
      "new",
      "popup",
      "prepend",
      "remove",
      "remove-at",
      "set-accelerator",
      "set-as-app-menu",
      "set-as-help-menu",
      "set-as-window-menu",
      "set-as-windows-menu",
      "set-checked",
      "set-enabled",
      "set-icon",
      "set-text",
      "text"},
     kAllWindows},
    {"path",
     {"basename", "dirname", "extension", "is-absolute", "join", "normalize", "resolve",
      "resolve-folder"},
     kAllWindows},
    {"resources", {"close"}, kAllWindows},
    {"link", {"open"}, kAllWindows},
    {"tray",
     {"get-by-id", "new", "remove-by-id", "set-icon", "set-icon-as-template", "set-menu",
      "set-menu-on-left-click", "set-temp-folder", "set-title", "set-tooltip", "set-visible"},
     kAllWindows},
    {"webview", {"list", "toggle-devtools", "position", "size"}, kAllWindows},
    {"window",
     {"monitors",        "current-monitor", "cursor-position", "list",           "inner-position",
      "inner-size",      "is-closable",     "is-decorated",    "is-enabled",     "is-focused",
      "is-fullscreen",   "is-maximizable",  "is-maximized",    "is-minimizable", "is-minimized",
      "is-resizable",    "is-visible",      "monitor-at",      "outer-position", "outer-size",
      "primary-monitor", "scale-factor",    "theme",           "title"},
     kAllWindows},
    {"window", {"drag-maximize-toggle"}, kAllWindows},
    {"window", {"close", "minimize", "begin-move"}, kAllWindows},
    {"window", {"set-title", "toggle-maximized"}, {"main"}},
    {"updater", {"check", "download", "download-and-install", "install"}, {}},
};

}  // namespace

shell::GrantTable grant_table() {
    shell::GrantTable table;
    for (const auto& service : kTable) {
        for (const char* command : service.commands) {
            // A key seen in more than one row gets one grant appended per row instead of having
            // the first replaced.
            auto& grants = table[std::string(service.service) + "/" + command];
            // An empty window list, as in the updater row, still adds a grant, one that names no
            // window.
            grants.push_back({{service.windows.begin(), service.windows.end()}, {}});
        }
    }
    return table;
}

}  // namespace tembra::manifest
