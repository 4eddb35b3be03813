/*
 * Tests the period file functions, which read and write a CSV named after the period inside a
 * given folder. write_entries sorts entries by index, keeps equal indexes in their given order,
 * and refuses to replace a file that does not read as a period. read_entries renumbers rows from
 * 0. Failures carry a PeriodFileError whose kind tells a refused name, a file-system error and a
 * format error apart. Each test works in its own TempFolder.
 */
#include "tembra/core/period_file.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "entry_matchers.hpp"
#include "temp_folder.hpp"

namespace tembra::core {
namespace {

using testing::at;
using testing::expect_entries;
using testing::read_text;
using testing::TempFolder;
using testing::write_text;

// Builds an entry with fixed spent, bin and date, so only index and label vary between rows.
TaskEntry entry(std::uint16_t index, std::string label) {
    return {index, std::move(label), 1, "bin", at("2024-03-05T10:20:30Z")};
}

// Equal indexes keep their given order, b1 before b2. Reading back numbers the rows by position,
// so b2 becomes 2 and c becomes 3.
TEST(WriteEntries, OrdersRowsByIndexStably) {
    TempFolder temp;
    ASSERT_TRUE(write_entries(temp.path(), "p",
                              {entry(2, "c"), entry(0, "a"), entry(1, "b1"), entry(1, "b2")}));
    EXPECT_EQ(read_text(temp.path() / "p.csv"),
              "label,spent,bin,date\n"
              "a,1,bin,2024-03-05T10:20:30Z\n"
              "b1,1,bin,2024-03-05T10:20:30Z\n"
              "b2,1,bin,2024-03-05T10:20:30Z\n"
              "c,1,bin,2024-03-05T10:20:30Z\n");
    auto read = read_entries(temp.path(), "p");
    ASSERT_TRUE(read);
    expect_entries(read.value(), {entry(0, "a"), entry(1, "b1"), entry(2, "b2"), entry(3, "c")});
}

// Writing no entries leaves a zero-byte file rather than a header, and that file reads back as an
// empty list.
TEST(WriteEntries, EmptyListLeavesAnEmptyFile) {
    TempFolder temp;
    ASSERT_TRUE(write_entries(temp.path(), "p", {entry(0, "a")}));
    ASSERT_TRUE(write_entries(temp.path(), "p", {}));
    EXPECT_EQ(std::filesystem::file_size(temp.path() / "p.csv"), 0u);
    auto read = read_entries(temp.path(), "p");
    ASSERT_TRUE(read);
    EXPECT_TRUE(read.value().empty());
}

// Saves on one thread reuse the texts of the saves before them: each save checks the file as it
// is now and writes its own rows only, whatever longer text an earlier save left in the buffers.
TEST(WriteEntries, EachSaveChecksAndWritesItsOwnText) {
    TempFolder temp;
    const auto file = temp.path() / "p.csv";
    const std::string header = "label,spent,bin,date\n";
    const std::string row = "x,1,b,2024-03-05T10:00:00Z\n";
    std::string unreadable = header;
    for (int i = 0; i < 50; ++i) {
        unreadable += row;
    }
    // Fifty good rows come before a decimal spent, so the bad row is record 50. The save is
    // refused with Format and leaves the file byte for byte as it was.
    unreadable += "x,2.5,b,2024-03-05T10:00:00Z\n";
    write_text(file, unreadable);
    auto refused = write_entries(temp.path(), "p", {entry(0, "a")});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), PeriodFileError::Kind::Format);
    EXPECT_EQ(refused.error().message(),
              "its file does not read as a period and is not replaced: record 50: field `spent`: "
              "not a number from 0 to 65535: 2.5");
    EXPECT_EQ(read_text(file), unreadable);

    write_text(file, header + row);
    // A three-row save followed by a one-row save must leave only the one row.
    ASSERT_TRUE(write_entries(temp.path(), "p", {entry(0, "a"), entry(1, "b"), entry(2, "c")}));
    ASSERT_TRUE(write_entries(temp.path(), "p", {entry(0, "only")}));
    EXPECT_EQ(read_text(file), header + "only,1,bin,2024-03-05T10:20:30Z\n");
}

// The +02:00 date read from the file is written back as the same instant in UTC, 08:00:00Z.
TEST(WriteEntries, OffsetDatesAreWrittenBackInUtc) {
    TempFolder temp;
    write_text(temp.path() / "p.csv", "label,spent,bin,date\nx,1,b,2024-03-05T10:00:00+02:00\n");
    auto read = read_entries(temp.path(), "p");
    ASSERT_TRUE(read);
    ASSERT_TRUE(write_entries(temp.path(), "p", read.value()));
    EXPECT_EQ(read_text(temp.path() / "p.csv"),
              "label,spent,bin,date\nx,1,b,2024-03-05T08:00:00Z\n");
}

TEST(WriteEntries, FailedRewriteKeepsThePreviousPeriod) {
    TempFolder temp;
    ASSERT_TRUE(write_entries(temp.path(), "p", {entry(0, "kept")}));
    const auto before = read_text(temp.path() / "p.csv");
    // A file-size limit stops the rewrite part-way, as a full disk would.
    rlimit previous{};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    // SIGXFSZ is ignored so that passing the limit makes the write fail instead of ending the test
    // process. The limit and the handler are restored before the asserts, which could return
    // early.
    auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // 64 bytes is less than a hundred rows need, so the rewrite cannot finish.
    small.rlim_cur = 64;
    ::setrlimit(RLIMIT_FSIZE, &small);
    auto written = write_entries(temp.path(), "p", std::vector<TaskEntry>(100, entry(0, "new")));
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previous_handler);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().kind(), PeriodFileError::Kind::FileSystem);
    EXPECT_EQ(read_text(temp.path() / "p.csv"), before);
}

// An existing file keeps its text and its write time, which is set a day back so any write would
// show. A folder named folder.csv counts as success and is left as a folder.
TEST(CreatePeriodFile, NewIsEmptyExistingIsUntouched) {
    TempFolder temp;
    ASSERT_TRUE(create_period_file(temp.path(), "new"));
    EXPECT_EQ(std::filesystem::file_size(temp.path() / "new.csv"), 0u);

    ASSERT_TRUE(write_entries(temp.path(), "old", {entry(0, "a")}));
    const auto file = temp.path() / "old.csv";
    const auto old_time = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(file, old_time);
    const auto before = read_text(file);
    ASSERT_TRUE(create_period_file(temp.path(), "old"));
    EXPECT_EQ(read_text(file), before);
    EXPECT_EQ(std::filesystem::last_write_time(file), old_time);

    std::filesystem::create_directory(temp.path() / "folder.csv");
    EXPECT_TRUE(create_period_file(temp.path(), "folder"));
    EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "folder.csv"));
}

// Names with either slash, a drive prefix, .. followed by a name, or an embedded NUL are refused
// by all three calls, and the files inside and outside the workspace stay unchanged. The NUL name
// is built with length 5, and no nul file appears from a name cut at the NUL.
TEST(PeriodNames, RefusedNamesTouchNothing) {
    TempFolder temp;
    const auto workspace = temp.path() / "workspace";
    std::filesystem::create_directories(workspace / "a");
    write_text(workspace / "a" / "b.csv", "label,spent,bin,date\n");
    write_text(temp.path() / "x.csv", "label,spent,bin,date\n");
    for (const std::string& name :
         std::vector<std::string>{"a/b", "..\\x", "C:x", "../x", std::string("nul\0x", 5)}) {
        EXPECT_FALSE(read_entries(workspace, name)) << name;
        auto created = create_period_file(workspace, name);
        ASSERT_FALSE(created) << name;
        EXPECT_EQ(created.error().kind(), PeriodFileError::Kind::RefusedName);
        EXPECT_FALSE(write_entries(workspace, name, {entry(0, "a")})) << name;
    }
    EXPECT_EQ(read_text(workspace / "a" / "b.csv"), "label,spent,bin,date\n");
    EXPECT_EQ(read_text(temp.path() / "x.csv"), "label,spent,bin,date\n");
    EXPECT_FALSE(std::filesystem::exists(workspace / "nul"));
}

// A name of .. alone is not treated as a path step here: it gives ...csv in the folder, and the
// empty name gives .csv.
TEST(PeriodNames, DotsAndTheEmptyNameStayInsideTheFolder) {
    TempFolder temp;
    ASSERT_TRUE(write_entries(temp.path(), "..", {entry(0, "dots")}));
    EXPECT_TRUE(std::filesystem::exists(temp.path() / "...csv"));
    ASSERT_TRUE(create_period_file(temp.path(), ""));
    EXPECT_TRUE(std::filesystem::exists(temp.path() / ".csv"));
    auto read = read_entries(temp.path(), "..");
    ASSERT_TRUE(read);
    EXPECT_EQ(read.value().at(0).label, "dots");
}

// A missing file is a FileSystem error, while a file that opens but holds a decimal spent is a
// Format error.
TEST(PeriodFiles, FileErrors) {
    TempFolder temp;
    auto missing = read_entries(temp.path(), "missing");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind(), PeriodFileError::Kind::FileSystem);

    write_text(temp.path() / "bad.csv",
               "label,spent,bin,date\nx,1,b,2024-03-05T10:00:00Z\nx,2.5,b,2024-03-05T10:00:00Z\n");
    auto bad = read_entries(temp.path(), "bad");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().kind(), PeriodFileError::Kind::Format);
}

}  // namespace
}  // namespace tembra::core
