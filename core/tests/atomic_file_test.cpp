/*
 * Checks that write_file_atomically replaces a file's contents whole and, when it fails, leaves
 * the old file and no extra entry in the folder. count_files counts every entry in the temporary
 * folder, so any temporary file left behind shows up as one entry too many.
 */
#include "tembra/core/atomic_file.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "temp_folder.hpp"

namespace tembra::core {
namespace {

using testing::TempFolder;

size_t count_files(const std::filesystem::path& folder) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(WriteFileAtomically, CreatesAndReplacesWholeFiles) {
    TempFolder temp;
    auto file = temp.path() / "period.csv";
    ASSERT_TRUE(write_file_atomically(file, "first, longer contents\n"));
    ASSERT_TRUE(write_file_atomically(file, "second\n"));
    EXPECT_EQ(testing::read_text(file), "second\n");
    EXPECT_EQ(count_files(temp.path()), 1u);
}

TEST(WriteFileAtomically, FolderInTheWayIsRefusedAndNoTemporaryIsLeft) {
    TempFolder temp;
    auto file = temp.path() / "period.csv";
    ASSERT_TRUE(write_file_atomically(file, "old"));
    auto blocked = temp.path() / "blocked.csv";
    std::filesystem::create_directories(blocked / "inside");
    auto result = write_file_atomically(blocked, "new");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "open: Is a directory");
    EXPECT_EQ(testing::read_text(file), "old");
    // The two entries are period.csv and the blocked.csv folder, so the refused write added
    // nothing.
    EXPECT_EQ(count_files(temp.path()), 2u);
}

TEST(WriteFileAtomically, WriteFailingPartWayLeavesTheOldFile) {
    TempFolder temp;
    auto file = temp.path() / "period.csv";
    ASSERT_TRUE(write_file_atomically(file, "old"));
    // A file-size limit makes write() fail after the first bytes, as a full disk would.
    rlimit previous{};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the test
    // process.
    auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // With a 16-byte limit, the 4096-byte write can only partly succeed before it fails.
    small.rlim_cur = 16;
    ::setrlimit(RLIMIT_FSIZE, &small);
    auto result = write_file_atomically(file, std::string(4096, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previous_handler);
    ASSERT_FALSE(result);
    // rfind at position 0 returns 0 only when the message starts with "write: ".
    EXPECT_EQ(result.error().rfind("write: ", 0), 0u) << result.error();
    EXPECT_EQ(testing::read_text(file), "old");
    EXPECT_EQ(count_files(temp.path()), 1u);
}

}  // namespace
}  // namespace tembra::core
