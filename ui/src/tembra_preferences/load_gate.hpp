#pragma once

// Holds actions back until a number of loads have answered. The Preferences page uses it so that
// Apply never writes an editor's cell before the stored value has arrived in it: writing the
// empty starting text would remove the stored value.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace tembra::ui {

class LoadGate {
public:
    explicit LoadGate(std::size_t loads);

    // One load has answered; when it was the last, the held actions run in the order they came.
    void loaded() const;
    // Runs action now when every load has answered, otherwise once the last one does.
    void after_loads(std::function<void()> action) const;

private:
    struct State {
        std::size_t pending;
        std::vector<std::function<void()>> held;
    };
    std::shared_ptr<State> m_state;
};

}  // namespace tembra::ui
