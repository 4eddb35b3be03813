#pragma once

// Keyboard combinations as written by the application: key codes (KeyboardEvent.code) in lower
// case joined by "+", e.g. "enter" or "controlleft+keys". A combination matches on a key-down of
// one of its keys while all of its keys are held, whatever other keys are held too.

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tembra::webui {

class KeyCombination {
public:
    // Splits the text at "+"; names are compared in lower case; empty parts are ignored.
    static KeyCombination parse(std::string_view text);

    // Whether pressing `pressed` while `held` are down (pressed included) triggers this
    // combination.
    bool matches(std::string_view pressed, const std::set<std::string>& held) const;

    const std::vector<std::string>& keys() const { return m_keys; }

private:
    std::vector<std::string> m_keys;
};

// The modifier keys that a key event reports as down (KeyboardEvent.ctrlKey and the like).
struct ModifierState {
    bool control = false;
    bool shift = false;
    bool alt = false;
    bool meta = false;
};

// The keys held down, fed with key-down and key-up codes (any case).
class HeldKeys {
public:
    void press(std::string_view code);
    void release(std::string_view code);
    // Forgets the held modifier keys that an event reports as up. Their key-ups went elsewhere (a
    // date picker's pop-up takes them, for one), and a key still counted as held would make every
    // later key a shortcut.
    void forget_released_modifiers(ModifierState state);
    // Forgets everything, e.g. when the window loses the focus and key-ups will not arrive.
    void clear() { m_held.clear(); }
    const std::set<std::string>& held() const { return m_held; }

private:
    std::set<std::string> m_held;
};

std::string to_lower_ascii(std::string_view text);

}  // namespace tembra::webui
