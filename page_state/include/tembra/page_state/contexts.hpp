#pragma once

// The state that the parts of a window share, each provided as a context and looked up by type.
// A reader that must find one ends with the fatal-error message beside it.

#include <optional>
#include <vector>

#include "tembra/core/period.hpp"
#include "tembra/core/task_entry.hpp"
#include "tembra/page_state/dirty_flag.hpp"
#include "tembra/page_state/workspace_valid.hpp"
#include "tembra/webui/reactive.hpp"

namespace tembra::page_state {

// Provided by App; read by the hours views and the save action. Missing: "should be here".
struct DirtyFlagContext {
    webui::Signal<DirtyFlag> flag;
};

// Provided by App; read by the period selector. Missing: "expected workspace validation signal".
struct WorkspaceValidContext {
    webui::ReadSignal<WorkspaceValid> valid;
};

// Provided by the period selector; read by the hours dashboard and the save action.
// Missing: "expected active period signal".
struct ActivePeriodContext {
    webui::ReadSignal<core::Period> period;
};

// Provided by the hours dashboard; read by the save action, which does nothing without it.
struct EntryListContext {
    webui::ReadSignal<std::vector<webui::Signal<core::TaskEntry>>> entries;
    // The period whose read the entries come from; none before the first read and while a read
    // is under way, when the rows shown are about to be replaced.
    webui::ReadSignal<std::optional<core::Period>> period;
};

}  // namespace tembra::page_state
