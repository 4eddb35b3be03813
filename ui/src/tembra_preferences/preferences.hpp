#pragma once

// The Preferences window's page: one editor per preference and the Apply, Apply and close and
// Cancel buttons.

#include <functional>
#include <string>
#include <unordered_map>

#include "tembra/page_client/command.hpp"
#include "tembra/preferences/preference.hpp"
#include "tembra/webui/dom.hpp"
#include "tembra/webui/reactive.hpp"

namespace tembra::ui {

// Each preference's edited text, keyed by the whole definition. Copies share the cells.
using PreferenceValues = std::unordered_map<preferences::Preference, webui::Signal<std::string>>;

enum class RestartNeeded { No, Yes };

// Writes every preference of the map, one after another, and then tells whether any of them
// asks for the restart question. A rejected write ends it there: on_saved never runs.
void save_preferences(const PreferenceValues& values, std::function<void(RestartNeeded)> on_saved);

// Stores one preference's value; a value equal to its default removes the stored one.
void apply_preference(const preferences::Preference& preference, const std::string& value,
                      page_client::ReplyCallback on_reply);

// Saves every preference and, when one needs it, asks the back end to restart.
void apply(const PreferenceValues& values);
// The same, then closes the window: after the restart question was declined, or right after the
// writes when there was none.
void apply_and_close(const PreferenceValues& values);

webui::View Preferences();

}  // namespace tembra::ui
