#include <gtest/gtest.h>

#include "tembra/webui/key_combination.hpp"

namespace tembra::webui {
namespace {

struct Case {
    const char* combination;
    std::vector<const char*> held_before;
    const char* pressed;
    bool fires;
};

TEST(KeyCombinationTest, MatchesWhenAllKeysAreHeld) {
    const Case cases[] = {
        {"controlleft+keys", {"ControlLeft"}, "KeyS", true},
        {"controlleft+keys", {"ControlRight"}, "KeyS", false},
        {"controlleft+keys", {}, "KeyS", false},
        {"controlleft+keys", {"KeyS"}, "ControlLeft", true},  // pressed in the other order
        {"enter", {}, "Enter", true},
        {"enter", {"ShiftLeft"}, "Enter", true},  // other keys held do not matter
        {"enter", {}, "NumpadEnter", false},
        {"enter", {"Enter"}, "ShiftLeft", false},  // only a key of the combination triggers
        {"", {}, "Enter", false},
    };
    for (const Case& c : cases) {
        HeldKeys held;
        for (const char* key : c.held_before) {
            held.press(key);
        }
        held.press(c.pressed);
        EXPECT_EQ(KeyCombination::parse(c.combination).matches(c.pressed, held.held()), c.fires)
            << c.combination << " pressing " << c.pressed;
    }
}

TEST(KeyCombinationTest, ReleasedKeysNoLongerCount) {
    HeldKeys held;
    held.press("ControlLeft");
    held.release("ControlLeft");
    held.press("KeyS");
    EXPECT_FALSE(KeyCombination::parse("controlleft+keys").matches("KeyS", held.held()));
    EXPECT_EQ(KeyCombination::parse("ControlLeft++KeyS").keys(),
              (std::vector<std::string>{"controlleft", "keys"}));
}

// A key-up that never arrived: the next event's modifier state shows the key is up.
TEST(KeyCombinationTest, ModifiersThatAnEventReportsUpAreForgotten) {
    const KeyCombination save = KeyCombination::parse("controlleft+keys");
    HeldKeys held;
    held.press("ControlLeft");
    held.press("ShiftRight");
    held.forget_released_modifiers({.control = true});
    held.press("KeyS");
    EXPECT_TRUE(save.matches("KeyS", held.held()));
    EXPECT_EQ(held.held().count("shiftright"), 0U);

    held.forget_released_modifiers({.shift = true});
    EXPECT_FALSE(save.matches("KeyS", held.held()));
    // Keys that are no modifiers stay until their own key-up.
    EXPECT_EQ(held.held().count("keys"), 1U);
}

}  // namespace
}  // namespace tembra::webui
