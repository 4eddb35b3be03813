#include "tembra/app/windows.hpp"

namespace tembra::app {
namespace {

// Both load the main window's page, which picks its view by the label, and draw their own title
// bar; everything not set here keeps the shell's default for a new window.
shell::WindowSpec auxiliary_window(const char* label, const char* title, int width, int height) {
    shell::WindowSpec spec;
    spec.label = label;
    spec.page = "index.html";
    spec.title = title;
    spec.width = width;
    spec.height = height;
    spec.resizable = false;
    spec.maximizable = false;
    spec.decorations = false;
    return spec;
}

}  // namespace

shell::WindowSpec preferences_window() {
    return auxiliary_window("preferences", "Preferences", 500, 600);
}

shell::WindowSpec about_window() {
    return auxiliary_window("about", "About tembra", 400, 500);
}

}  // namespace tembra::app
