#pragma once

#include <string>

#include "tembra/webui/dom.hpp"
#include "tembra/webui/reactive.hpp"

namespace tembra::ui {

// The title bar's period selector: chooses the active period, provided as ActivePeriodContext,
// and creates periods. Only a red notice while the workspace is not known to be valid.
webui::View Periods();

// Asks the back end to create the period when the name is valid, then closes the add controls.
void create_period(const std::string& name, webui::Signal<bool> adding);

}  // namespace tembra::ui
