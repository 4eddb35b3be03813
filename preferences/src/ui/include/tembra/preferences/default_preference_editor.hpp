#pragma once

// The page's editor of one preference (Emscripten build only): a label and a text input. It loads
// the stored value once and keeps the edited text in a cell that its caller owns; it never writes.

#include <functional>
#include <string>

#include "tembra/preferences/preference.hpp"
#include "tembra/webui/dom.hpp"
#include "tembra/webui/reactive.hpp"

namespace tembra::preferences {

struct DefaultPreferenceEditorProps {
    Preference preference;
    // The edited value: receives the stored value once, and every edit of the input.
    webui::Signal<std::string> signal;
    // Runs once the stored value has been put into the cell, so that the caller can tell when
    // writing the cell back can no longer lose a stored value. Never runs for a failed load.
    std::function<void()> on_loaded = {};
};

webui::View DefaultPreferenceEditor(DefaultPreferenceEditorProps props);

}  // namespace tembra::preferences
