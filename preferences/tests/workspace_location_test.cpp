#include "tembra/preferences/workspace_location.hpp"

#include <gtest/gtest.h>

#include "tembra/preferences/store.hpp"
#include "temp_folder.hpp"

namespace tembra::preferences {
namespace {

TEST(ConfiguredWorkspaceLocation, OnlyANonEmptyStoredValueCounts) {
    core::testing::TempFolder temp;
    auto folder = temp.path() / "preferences";
    std::filesystem::create_directories(folder);
    EXPECT_EQ(configured_workspace_location(folder), std::nullopt);

    ASSERT_TRUE(write_stored_value(folder, "workspace_location", " relative/work ", ""));
    EXPECT_EQ(configured_workspace_location(folder), " relative/work ");

    ASSERT_TRUE(write_stored_value(folder, "workspace_location", "", "unused default"));
    EXPECT_EQ(configured_workspace_location(folder), std::nullopt);

    core::testing::write_text(folder / "global_preferences", "global: [broken\n");
    EXPECT_EQ(configured_workspace_location(folder), std::nullopt);
}

}  // namespace
}  // namespace tembra::preferences
