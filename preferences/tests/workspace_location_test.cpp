/*
 * Tests that configured_workspace_location reads the stored "workspace_location" value from a
 * preferences folder. A missing file, an empty file and an empty stored value each give no
 * location. A non-empty value comes back verbatim. A file that cannot be read gives an error
 * quoting its path.
 */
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
    // value() assumes the read succeeds, and each call reads the folder again, so it sees the
    // previous write.
    const auto configured = [&] { return configured_workspace_location(folder).value(); };
    EXPECT_EQ(configured(), std::nullopt);

    core::testing::write_text(folder / "global_preferences", "");
    EXPECT_EQ(configured(), std::nullopt);

    // The surrounding spaces survive: nothing trims or resolves the stored text.
    ASSERT_TRUE(write_stored_value(folder, "workspace_location", " relative/work ", ""));
    EXPECT_EQ(configured(), " relative/work ");

    // Writing an empty value unsets the location again.
    ASSERT_TRUE(write_stored_value(folder, "workspace_location", "", "unused default"));
    EXPECT_EQ(configured(), std::nullopt);
}

TEST(ConfiguredWorkspaceLocation, AFileThatDoesNotReadSaysSo) {
    core::testing::TempFolder temp;
    auto folder = temp.path() / "preferences";
    std::filesystem::create_directories(folder);
    // The raw \xff byte makes the file invalid UTF-8, so reading fails rather than yielding a
    // value.
    core::testing::write_text(folder / "global_preferences",
                              "global:\n  workspace_location: \xff\n");
    auto configured = configured_workspace_location(folder);
    ASSERT_FALSE(configured);
    EXPECT_EQ(configured.error(), "the preferences file \"" +
                                      (folder / "global_preferences").string() +
                                      "\" cannot be read: stream did not contain valid UTF-8");
}

}  // namespace
}  // namespace tembra::preferences
