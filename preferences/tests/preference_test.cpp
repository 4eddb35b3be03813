/*
 * Checks the field values of the two preference definitions, and that equality and std::hash make
 * Preference usable as an unordered_map key.
 */
#include "tembra/preferences/preference.hpp"

#include <gtest/gtest.h>

#include <unordered_map>

namespace tembra::preferences {
namespace {

TEST(Preference, DefinitionsHoldTheirTexts) {
    // Fields in order: identifier, display name, scope, whether a change needs a restart, and
    // default value.
    EXPECT_EQ(TASK_PREFIX, (Preference{"task_prefix", "Task Prefix", Scope::Global, false, ""}));
    EXPECT_EQ(WORKSPACE_LOCATION,
              (Preference{"workspace_location", "Workspace location", Scope::Global, true, ""}));
}

TEST(Preference, TheTwoDefinitionsAreDistinctMapKeys) {
    EXPECT_NE(TASK_PREFIX, WORKSPACE_LOCATION);
    // Two entries survive, so the map does not treat the definitions as one key.
    std::unordered_map<Preference, int> values{{TASK_PREFIX, 1}, {WORKSPACE_LOCATION, 2}};
    EXPECT_EQ(values.size(), 2u);
    EXPECT_EQ(values.at(TASK_PREFIX), 1);
    EXPECT_EQ(values.at(WORKSPACE_LOCATION), 2);
}

TEST(Preference, CopyIsEqualAndHashesEqually) {
    Preference copy = WORKSPACE_LOCATION;
    EXPECT_EQ(copy, WORKSPACE_LOCATION);
    EXPECT_EQ(std::hash<Preference>{}(copy), std::hash<Preference>{}(WORKSPACE_LOCATION));
}

// Each variant differs from TASK_PREFIX in a single field, even if only by a trailing blank in the
// identifier or by letter case in the name; scope is not varied.
TEST(Preference, EveryFieldTakesPartInEquality) {
    auto changed = [](auto change) {
        Preference preference = TASK_PREFIX;
        change(preference);
        return preference;
    };
    const Preference variants[] = {
        changed([](Preference& p) { p.identifier = "task_prefix "; }),
        changed([](Preference& p) { p.name = "task prefix"; }),
        changed([](Preference& p) { p.requires_restart = true; }),
        changed([](Preference& p) { p.default_value = "T-"; }),
    };
    for (const auto& variant : variants) {
        EXPECT_NE(variant, TASK_PREFIX) << variant.identifier << " / " << variant.name;
    }
}

}  // namespace
}  // namespace tembra::preferences
