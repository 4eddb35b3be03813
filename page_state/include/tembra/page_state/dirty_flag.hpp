#pragma once

#include <cstdint>

namespace tembra::page_state {

// The unsaved-changes flag: set by edits of the entries, cleared by a completed save that carried
// them all. The shared one lives in the cell of DirtyFlagContext and is changed only through
// updates of that cell, so that its readers (the window title above all) follow.
struct DirtyFlag {
    bool dirty = false;
    // Edits so far. A save takes the count with the entries it sends; when it is answered, an edit
    // made meanwhile, or carried only by a save that was refused, keeps the flag set.
    std::uint64_t edits = 0;

    static DirtyFlag saved() { return DirtyFlag{}; }
    void make_dirty() {
        dirty = true;
        ++edits;
    }
    // A save that sent the entries as they were after `carried_edits` edits has been answered.
    void save(std::uint64_t carried_edits) {
        if (carried_edits == edits) {
            dirty = false;
        }
    }

    bool operator==(const DirtyFlag&) const = default;
};

}  // namespace tembra::page_state
