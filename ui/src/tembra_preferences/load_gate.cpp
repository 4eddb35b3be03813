/*
 * Keeps the count and the queue in shared state, so every copy of a gate, as captured by editors
 * and buttons, counts down and queues on the same state.
 */
#include "tembra_preferences/load_gate.hpp"

#include <utility>

namespace tembra::ui {

LoadGate::LoadGate(std::size_t loads) : m_state(std::make_shared<State>(State{loads, {}})) {}

void LoadGate::loaded() const {
    // Once the count is zero, further calls return here, so the unsigned count never wraps below
    // zero.
    if (m_state->pending == 0 || --m_state->pending > 0) {
        return;
    }
    std::vector<std::function<void()>> held = std::exchange(m_state->held, {});
    for (const std::function<void()>& action : held) {
        action();
    }
}

void LoadGate::after_loads(std::function<void()> action) const {
    if (m_state->pending == 0) {
        action();
        return;
    }
    m_state->held.push_back(std::move(action));
}

}  // namespace tembra::ui
