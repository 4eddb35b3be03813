#pragma once

namespace tembra::page_state {

// The unsaved-changes flag: set by edits of the entries, cleared by a completed save. The shared
// one lives in the cell of DirtyFlagContext and is changed only through updates of that cell, so
// that its readers (the window title above all) follow.
struct DirtyFlag {
    bool dirty = false;

    static DirtyFlag saved() { return DirtyFlag{}; }
    void make_dirty() { dirty = true; }
    void save() { dirty = false; }

    bool operator==(const DirtyFlag&) const = default;
};

}  // namespace tembra::page_state
