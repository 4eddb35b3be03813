/*
 * Exercises the file-backed preference store in a fresh temporary folder. It covers reads of
 * missing, empty, hand-written and broken files, the exact text each write leaves, and the
 * dropping of values equal to their default. It also checks that a failed or refused write leaves
 * the existing file as it was.
 */
#include "tembra/preferences/store.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "temp_folder.hpp"

namespace tembra::preferences {
namespace {

using core::testing::read_text;
using core::testing::TempFolder;
using core::testing::write_text;

class PreferenceStore : public ::testing::Test {
protected:
    // Each test starts with the preferences folder present but no file inside.
    PreferenceStore() { std::filesystem::create_directories(m_folder); }

    // The single file that the store reads and writes inside the folder.
    std::filesystem::path file() const { return m_folder / "global_preferences"; }

    TempFolder m_temp;
    std::filesystem::path m_folder = m_temp.path() / "preferences";
};

TEST_F(PreferenceStore, MissingFileReadsAsNoValueUntilTheFirstWrite) {
    // With no file yet, a read fails with the operating system's message, not with "no value
    // stored".
    auto read = read_stored_value(m_folder, "task_prefix");
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), "No such file or directory (os error 2)");

    ASSERT_TRUE(write_stored_value(m_folder, "task_prefix", "T-", ""));
    EXPECT_EQ(read_text(file()), "global:\n  task_prefix: T-\n");
    auto stored = read_stored_value(m_folder, "task_prefix");
    ASSERT_TRUE(stored) << stored.error();
    EXPECT_EQ(stored.value(), "T-");

    // Once the file exists, a key it lacks gives a different error from a missing file.
    auto other = read_stored_value(m_folder, "workspace_location");
    ASSERT_FALSE(other);
    EXPECT_EQ(other.error(), "no value stored for specified key");
}

TEST_F(PreferenceStore, ValueEqualToItsDefaultIsRemoved) {
    ASSERT_TRUE(write_stored_value(m_folder, "task_prefix", "T-", ""));
    ASSERT_TRUE(write_stored_value(m_folder, "workspace_location", "/w", ""));
    // Here the default is empty, so writing an empty text removes task_prefix from the file.
    ASSERT_TRUE(write_stored_value(m_folder, "task_prefix", "", ""));
    EXPECT_EQ(read_text(file()), "global:\n  workspace_location: /w\n");

    // After the last value goes, the file stays and holds an empty map.
    ASSERT_TRUE(write_stored_value(m_folder, "workspace_location", "", ""));
    EXPECT_EQ(read_text(file()), "global: {}\n");
    auto loaded = load_preferences(m_folder);
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_TRUE(loaded.value().global.empty());
}

TEST_F(PreferenceStore, WritingTheDefaultOfAnAbsentValueStillCreatesTheFile) {
    // Even when the map does not change, the write still leaves a file behind.
    ASSERT_TRUE(write_stored_value(m_folder, "task_prefix", "", ""));
    EXPECT_EQ(read_text(file()), "global: {}\n");
}

TEST_F(PreferenceStore, StoredEmptyTextIsAValue) {
    // An empty text differs from the default /default, so it is stored and reads back as empty
    // rather than missing.
    ASSERT_TRUE(write_stored_value(m_folder, "workspace_location", "", "/default"));
    auto stored = read_stored_value(m_folder, "workspace_location");
    ASSERT_TRUE(stored) << stored.error();
    EXPECT_EQ(stored.value(), "");
}

TEST_F(PreferenceStore, HandWrittenPlainScalarsReadAsText) {
    std::filesystem::create_directories(m_folder);
    // A plain 5 and a plain null are not turned into a number or into nothing.
    write_text(file(), "global:\n  task_prefix: 5\n  workspace_location: null\n");
    EXPECT_EQ(read_preference(m_folder, TASK_PREFIX).value_or("?"), "5");
    EXPECT_EQ(read_preference(m_folder, WORKSPACE_LOCATION).value_or("?"), "null");
}

TEST_F(PreferenceStore, OtherTopLevelKeysAreDroppedByTheNextWrite) {
    std::filesystem::create_directories(m_folder);
    // theme is tolerated on read, but the rewrite holds only global.
    write_text(file(), "theme: dark\nglobal:\n  task_prefix: T-\n");
    EXPECT_EQ(read_stored_value(m_folder, "task_prefix").value_or("?"), "T-");
    ASSERT_TRUE(write_stored_value(m_folder, "workspace_location", "/w", ""));
    EXPECT_EQ(read_text(file()), "global:\n  task_prefix: T-\n  workspace_location: /w\n");
}

TEST_F(PreferenceStore, UnreadableFileIsNeverReplaced) {
    struct Case {
        std::string_view content;
        std::string_view message;
    };
    // The cases are a syntax error, no global field, two documents, and a byte that is not UTF-8.
    const Case cases[] = {
        {"global: [unclosed\n",
         "did not find expected ',' or ']' at line 2 column 1, while parsing a flow sequence at "
         "line 1 column 9"},
        {"theme: dark\n", "missing field `global` at line 1 column 1"},
        {"global: {}\n---\nglobal: {}\n",
         "deserializing from YAML containing more than one document is not supported"},
        {"global:\n  task_prefix: caf\xe9\n", "stream did not contain valid UTF-8"},
    };
    std::filesystem::create_directories(m_folder);
    for (const auto& [content, message] : cases) {
        write_text(file(), content);
        auto read = read_stored_value(m_folder, "task_prefix");
        ASSERT_FALSE(read) << content;
        EXPECT_EQ(read.error(), message);
        // The write reports the same message as the read and does not overwrite a file it cannot
        // parse.
        auto written = write_stored_value(m_folder, "task_prefix", "T-", "");
        ASSERT_FALSE(written) << content;
        EXPECT_EQ(written.error(), message);
        EXPECT_EQ(read_text(file()), content);
    }
}

TEST_F(PreferenceStore, EmptyOrCommentOnlyFileStartsAFreshMap) {
    std::filesystem::create_directories(m_folder);
    // Unlike broken text, a file with no document at all fails to read but is written over as if
    // it were empty.
    for (std::string_view content : {"", "# nothing yet\n"}) {
        write_text(file(), content);
        auto read = read_stored_value(m_folder, "task_prefix");
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error(), "EOF while parsing a value");
        ASSERT_TRUE(write_stored_value(m_folder, "task_prefix", "T-", ""));
        EXPECT_EQ(read_text(file()), "global:\n  task_prefix: T-\n");
    }
}

TEST_F(PreferenceStore, AFileInPlaceOfTheFolderFailsAndIsKept) {
    std::filesystem::remove(m_folder);
    // A regular file sits where the folder should be.
    write_text(m_folder, "a file in the way");
    EXPECT_EQ(read_stored_value(m_folder, "a").error(), "Not a directory (os error 20)");
    EXPECT_FALSE(write_stored_value(m_folder, "a", "b", ""));
    EXPECT_EQ(read_text(m_folder), "a file in the way");
}

TEST_F(PreferenceStore, FailedWriteLeavesTheOldFile) {
    ASSERT_TRUE(write_stored_value(m_folder, "task_prefix", "T-", ""));
    // A file-size limit makes the write fail part way, as a full disk would.
    rlimit previous{};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    // Ignoring SIGXFSZ makes the oversized write return an error instead of ending the test
    // process.
    auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 64;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // 4096 bytes of text far exceed the 64-byte limit.
    auto written = write_stored_value(m_folder, "workspace_location", std::string(4096, 'w'), "");
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previous_handler);

    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), "write: File too large");
    EXPECT_EQ(read_text(file()), "global:\n  task_prefix: T-\n");
    // Only the old file remains in the folder, so the failed write leaves no partial file beside
    // it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder), {}), 1);
    // The store is still usable afterwards.
    ASSERT_TRUE(write_stored_value(m_folder, "workspace_location", "/w", ""));
    EXPECT_EQ(read_stored_value(m_folder, "workspace_location").value_or("?"), "/w");
}

TEST_F(PreferenceStore, TextThatIsNotUtf8IsRefusedWithoutTouchingTheFile) {
    ASSERT_TRUE(write_stored_value(m_folder, "task_prefix", "T-", ""));
    // A lone 0xe9 byte is not valid UTF-8, so the write is refused before the file is touched.
    auto written = write_stored_value(m_folder, "task_prefix", "caf\xe9", "");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), "invalid UTF-8 in a preference text");
    EXPECT_EQ(read_text(file()), "global:\n  task_prefix: T-\n");
}

}  // namespace
}  // namespace tembra::preferences
