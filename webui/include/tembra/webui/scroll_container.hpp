#pragma once

// A scrolling area: a div that scrolls its content (overflow auto). Its style sheet is put once at
// the front of the document's head (Emscripten build only).
//
//   scroll_container("height: 92vh;").child(rows)

#include <string_view>

#include "tembra/webui/dom.hpp"

namespace tembra::webui {

// A div of class "scroll-container" with the given inline style text.
Element scroll_container(std::string_view inline_style);

}  // namespace tembra::webui
