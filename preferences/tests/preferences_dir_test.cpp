/*
 * Checks where the preferences folder is placed, and that a failure to create it yields no folder
 * rather than an error.
 */
#include <gtest/gtest.h>

#include "tembra/core/own_process.hpp"
#include "tembra/preferences/store.hpp"
#include "temp_folder.hpp"

namespace tembra::preferences {
namespace {

using core::testing::TempFolder;

TEST(PreferencesDir, CreatesTheFolderBesideTheExecutable) {
    TempFolder temp;
    auto executable_folder = temp.path() / "install" / "bin";
    auto folder = preferences_dir_in(executable_folder);
    ASSERT_TRUE(folder);
    // The folder exists afterwards even though install/bin did not exist beforehand.
    EXPECT_EQ(*folder, executable_folder / "preferences");
    EXPECT_TRUE(std::filesystem::is_directory(*folder));
}

TEST(PreferencesDir, GivesNothingWhenTheFolderCannotBeCreated) {
    TempFolder temp;
    // A regular file named preferences blocks creating the folder.
    core::testing::write_text(temp.path() / "preferences", "a file in the way");
    EXPECT_FALSE(preferences_dir_in(temp.path()));
}

TEST(PreferencesDir, UsesTheRunningExecutablesFolder) {
    auto executable = core::executable_path();
    ASSERT_TRUE(executable);
    // Linux only: the path must name the same file as the running process's own executable link.
    EXPECT_TRUE(std::filesystem::equivalent(executable.value(), "/proc/self/exe"));
    auto folder = preferences_dir();
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, executable.value().parent_path() / "preferences");
}

}  // namespace
}  // namespace tembra::preferences
