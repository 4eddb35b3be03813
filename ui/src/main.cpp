// The page's start function, which the loader calls once the module is instantiated.
#include <emscripten/bind.h>

#include "tembra_app/app.hpp"

namespace tembra::ui {

void main() {
    mount_app();
}

}  // namespace tembra::ui

EMSCRIPTEN_BINDINGS(tembra_ui) {
    emscripten::function("start", &tembra::ui::main);
}
