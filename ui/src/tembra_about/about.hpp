#pragma once

// The About window's page: the heading, the running version, the web-site and support links and
// the licences of the libraries the page is built with.

#include "tembra/webui/dom.hpp"

namespace tembra::ui {

webui::View About();

}  // namespace tembra::ui
