/*
 * Checks ensure_directory in five situations. An absent path is reported as a missing home
 * directory. A missing folder is created along with its parents. An existing folder keeps its
 * files. A relative path comes back unchanged. A path that is or runs through a regular file fails
 * with WorkingDirectoryNotCreated. Each test builds its own TempFolder.
 */
#include "tembra/core/workspace.hpp"

#include <gtest/gtest.h>

#include "temp_folder.hpp"

namespace tembra::core {
namespace {

using testing::TempFolder;

TEST(EnsureDirectory, NoPathIsHomeDirDoesNotExist) {
    auto result = ensure_directory(std::nullopt);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), StorageError::home_dir_does_not_exist());
}

TEST(EnsureDirectory, CreatesMissingParentsAndReturnsThePathAsGiven) {
    TempFolder temp;
    auto folder = temp.path() / "a" / "b" / "c";
    auto result = ensure_directory(folder);
    ASSERT_TRUE(result) << result.error().message();
    // The result is the argument as given, not a canonical or absolute form of it.
    EXPECT_EQ(result.value(), folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(EnsureDirectory, ExistingFolderKeepsItsContents) {
    TempFolder temp;
    testing::write_text(temp.path() / "x.csv", "kept");
    auto result = ensure_directory(temp.path());
    ASSERT_TRUE(result);
    EXPECT_EQ(result.value(), temp.path());
    EXPECT_EQ(testing::read_text(temp.path() / "x.csv"), "kept");
}

TEST(EnsureDirectory, RelativePathStaysRelative) {
    TempFolder temp;
    auto previous = std::filesystem::current_path();
    // The working directory changes only around the call and is restored before any assertion, so
    // a failed check cannot leave later tests inside this folder.
    std::filesystem::current_path(temp.path());
    auto result = ensure_directory(std::filesystem::path("rel") / "ative");
    std::filesystem::current_path(previous);
    ASSERT_TRUE(result);
    EXPECT_EQ(result.value(), std::filesystem::path("rel") / "ative");
    EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "rel" / "ative"));
}

TEST(EnsureDirectory, PathThroughAFileIsNotCreated) {
    TempFolder temp;
    testing::write_text(temp.path() / "file", "");
    // Both the file itself and a path beneath it must fail, with the same kind and the fixed
    // message prefix.
    for (auto folder : {temp.path() / "file", temp.path() / "file" / "below"}) {
        auto result = ensure_directory(folder);
        ASSERT_FALSE(result) << folder;
        EXPECT_EQ(result.error().kind(), StorageError::Kind::WorkingDirectoryNotCreated);
        EXPECT_EQ(result.error().message().rfind("Working directory was not created due to: ", 0),
                  0u);
    }
}

}  // namespace
}  // namespace tembra::core
