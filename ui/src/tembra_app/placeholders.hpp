#pragma once

// PLACEHOLDERS of no behaviour for the pages that other parts of the application bring: each
// mounting point in app.cpp calls one, and each goes when its page lands.

#include "tembra/webui/dom.hpp"

namespace tembra::ui {

// Stands in for the `About` page.
inline webui::View about_placeholder() {
    return {};
}
// Stands in for the `Preferences` page.
inline webui::View preferences_placeholder() {
    return {};
}

}  // namespace tembra::ui
