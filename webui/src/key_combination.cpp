/*
 * Parses key combinations such as "ControlLeft+KeyK" into lowercase key names and tests them
 * against a pressed key and the set of keys held. HeldKeys keeps that set from key-down and key-up
 * codes. Every name is lowercased on the way in, so parse, press and release agree regardless of
 * case.
 */
#include "tembra/webui/key_combination.hpp"

#include <algorithm>
#include <utility>

namespace tembra::webui {

// ASCII only: other bytes, including those of multibyte characters, pass unchanged.
std::string to_lower_ascii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

// '+' always separates and empty parts are skipped: "a++b" gives {a, b}, so '+' is never a key
// name itself.
KeyCombination KeyCombination::parse(std::string_view text) {
    KeyCombination combination;
    while (!text.empty()) {
        std::size_t plus = text.find('+');
        std::string_view part = text.substr(0, plus);
        if (!part.empty()) {
            combination.m_keys.push_back(to_lower_ascii(part));
        }
        text = plus == std::string_view::npos ? std::string_view() : text.substr(plus + 1);
    }
    return combination;
}

// The pressed key must be in the combination and all the others held. {controlleft, keyk} matches
// pressed "KeyK" with held {controlleft, shiftleft}; an empty combination never matches.
bool KeyCombination::matches(std::string_view pressed, const std::set<std::string>& held) const {
    if (m_keys.empty()) {
        return false;
    }
    std::string key = to_lower_ascii(pressed);
    if (std::find(m_keys.begin(), m_keys.end(), key) == m_keys.end()) {
        return false;
    }
    return std::all_of(m_keys.begin(), m_keys.end(),
                       [&](const std::string& k) { return k == key || held.count(k) > 0; });
}

void HeldKeys::press(std::string_view code) {
    m_held.insert(to_lower_ascii(code));
}

void HeldKeys::release(std::string_view code) {
    m_held.erase(to_lower_ascii(code));
}

void HeldKeys::forget_released_modifiers(ModifierState state) {
    const std::pair<const char*, bool> keys[] = {
        {"controlleft", state.control}, {"controlright", state.control}, {"shiftleft", state.shift},
        {"shiftright", state.shift},    {"altleft", state.alt},          {"altright", state.alt},
        {"metaleft", state.meta},       {"metaright", state.meta},
    };
    // A modifier the event reports up loses both of its side codes, even if a key-up for it never
    // arrived.
    for (const auto& [key, down] : keys) {
        if (!down) {
            m_held.erase(key);
        }
    }
}

}  // namespace tembra::webui
