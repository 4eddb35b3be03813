#include "tembra/app/commands.hpp"
#include "tembra/app/windows.hpp"

namespace tembra::app {
namespace {

void open_window(shell::AppHandle& handle, const shell::WindowSpec& spec) {
    // The only failure is a window with the label already open. The GTK shell brings that window
    // to the front itself, so the page is answered as if the window had just been built.
    (void)handle.create_window(spec);
}

}  // namespace

void show_preferences(shell::AppHandle& handle) {
    open_window(handle, preferences_window());
}

void show_about(shell::AppHandle& handle) {
    open_window(handle, about_window());
}

}  // namespace tembra::app
