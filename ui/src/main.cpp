// The page's start function, which the loader calls once the module is instantiated.
#include <emscripten/bind.h>

#include <string>

#include "tembra/webui/dom.hpp"
#include "tembra/webui/fatal.hpp"
#include "tembra/webui/js.hpp"
#include "tembra_app/app.hpp"

namespace tembra::ui {

void main() {
    webui::set_fatal_error_hook([](std::string_view message) {
        webui::console_error("fatal error: " + std::string(message));
    });
    webui::mount_to_body(App);
}

}  // namespace tembra::ui

EMSCRIPTEN_BINDINGS(tembra_ui) {
    emscripten::function("start", &tembra::ui::main);
}
