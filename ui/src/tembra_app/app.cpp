#include "tembra_app/app.hpp"

#include <emscripten/val.h>

namespace tembra::ui {

void mount_app() {
    auto document = emscripten::val::global("document");
    document["body"].call<void>(
        "appendChild", document.call<emscripten::val>("createElement", std::string("main")));
}

}  // namespace tembra::ui
