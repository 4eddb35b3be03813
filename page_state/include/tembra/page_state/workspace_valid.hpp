#pragma once

namespace tembra::page_state {

// State of the workspace check that every window runs once when its page starts.
enum class WorkspaceValid {
    Valid,    // workspace_location answered a non-empty text
    Invalid,  // it answered the empty text or a value that is not text
    Pending,  // not answered yet (also after a rejected call)
};

}  // namespace tembra::page_state
