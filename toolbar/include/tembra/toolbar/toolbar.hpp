#pragma once

// The title bar that replaces the native frame of every window: icon, menus, contributed
// controls, the title and the window buttons. The bar and the title are window-drag regions.

#include <functional>
#include <optional>
#include <string>

#include "tembra/toolbar/toolbar_content.hpp"
#include "tembra/webui/dom.hpp"

namespace tembra::toolbar {

// The shell's attribute that makes an element a handle for moving the window.
inline constexpr const char* drag_region_attribute = "data-tembra-drag-region";

struct ToolbarProps {
    ToolbarContent content;
    // Called once while the bar is built; its view follows the entries.
    std::function<webui::View()> contributions;
    // The dark green scheme of the About and Preferences windows instead of the light one.
    bool invert = false;
    // Source of an image at the bar's left end.
    std::optional<std::string> icon;
};

webui::Element Toolbar(ToolbarProps props);

// The title on one line, also sent to the window as its native title (one request per distinct
// text).
webui::Element TitleBarTitle(Title title, bool center, std::string color);

// The minimize, maximize and close buttons.
webui::View WindowControls(bool invert);

// Puts the kit's style sheet at the front of the head, before the page's own sheets.
void bind_style();

}  // namespace tembra::toolbar
