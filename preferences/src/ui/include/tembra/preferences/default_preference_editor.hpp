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
    // The edited value: receives every edit of the input, and the stored value once, unless the
    // user typed before it arrived.
    webui::Signal<std::string> signal;
    // Runs once the stored value has arrived (in the cell, or passed over for what was typed), so
    // that the caller can tell when writing the cell back can no longer lose a stored value.
    // Never runs for a failed load.
    std::function<void()> on_loaded = {};
};

webui::View DefaultPreferenceEditor(DefaultPreferenceEditorProps props);

}  // namespace tembra::preferences
