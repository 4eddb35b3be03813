/*
 * Checks how the period listing turns a folder's entries into periods and picks the active one,
 * using a fresh temporary folder for each test. The fixture's add and touch set each entry's time
 * relative to one instant taken when the fixture is built, so a positive age lies in the past and
 * a negative one in the future. system_order reports the directory's own iteration order, and the
 * expected lists follow it. The tests pin which names count as periods, that a newer entry which
 * is not a period hides the active one, how ties are broken, and how a missing folder or a file
 * standing in for the folder is treated.
 */
#include "tembra/core/period_listing.hpp"

#include <gtest/gtest.h>

#include "tembra/core/period_file.hpp"
#include "temp_folder.hpp"

namespace tembra::core {
namespace {

using testing::TempFolder;
using testing::write_text;

// Files get explicit, distinct times: writes within one clock tick would otherwise tie.
class PeriodListing : public ::testing::Test {
protected:
    // Creates an empty file only when the name is absent, so calling add again on an existing name
    // keeps its content and only moves its time.
    std::filesystem::path add(const std::string& name, int age_seconds) {
        auto path = m_temp.path() / name;
        if (!std::filesystem::exists(path)) {
            write_text(path, "");
        }
        touch(path, age_seconds);
        return path;
    }
    void touch(const std::filesystem::path& path, int age_seconds) {
        // Times are taken from m_now rather than the clock at each call, so ages compare exactly:
        // add(x, 20) ends up ten seconds older than add(y, 10).
        std::filesystem::last_write_time(path, m_now - std::chrono::seconds(age_seconds));
    }
    // The names in the order the system lists them, which is the order the listing keeps.
    std::vector<std::string> system_order() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_temp.path())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
    const std::filesystem::path& folder() const { return m_temp.path(); }

private:
    TempFolder m_temp;
    std::filesystem::file_time_type m_now = std::filesystem::file_time_type::clock::now();
};

TEST_F(PeriodListing, OnlyLowerCaseCsvExtensionsAreListed) {
    // Of these names, only b.csv, a.csv, a.b.csv and ...csv end in exactly lower-case .csv with a
    // nonempty stem. The bare .csv gives no period. Upper or mixed case, a trailing space and a
    // missing extension are all dropped.
    for (auto name : {"b.csv", "a.csv", "notes.txt", "A.CSV", "x.Csv", "y.csv ", ".csv", "a.b.csv",
                      "...csv", "plain"}) {
        add(name, 10);
    }
    // A folder whose name ends in .csv is still listed, which is why five periods are expected.
    std::filesystem::create_directory(folder() / "old.csv");
    std::vector<Period> expected;
    for (const auto& name : system_order()) {
        if (name == "b.csv" || name == "a.csv" || name == "a.b.csv" || name == "...csv" ||
            name == "old.csv") {
            // Strips the four characters of .csv, so a.b.csv gives a.b and ...csv gives "..".
            expected.push_back(Period(name.substr(0, name.size() - 4)));
        }
    }
    EXPECT_EQ(find_periods(folder()), expected);
    // Guards against the name filter above matching fewer names than intended, which would let the
    // comparison pass on a shorter list.
    ASSERT_EQ(expected.size(), 5u);
}

TEST_F(PeriodListing, EmptyOrMissingFolder) {
    EXPECT_TRUE(find_periods(folder()).empty());
    EXPECT_FALSE(latest_period(folder()));
    // The command creates the folder before listing it; listing never does.
    auto missing = folder() / "new" / "workspace";
    EXPECT_TRUE(find_periods(missing).empty());
    EXPECT_FALSE(latest_period(missing));
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(PeriodListing, ActiveIsTheNewestEntryWhenItIsAPeriodFile) {
    ASSERT_TRUE(write_entries(folder(), "a", {}));
    touch(folder() / "a.csv", 30);
    ASSERT_TRUE(write_entries(folder(), "b", {}));
    touch(folder() / "b.csv", 20);
    EXPECT_EQ(latest_period(folder()), Period("b"));

    // Rewriting a makes it the newest entry, so it becomes active again without a touch.
    ASSERT_TRUE(write_entries(folder(), "a", {}));
    EXPECT_EQ(latest_period(folder()), Period("a"));

    // notes.txt, five seconds ahead of m_now, is newer than both period files. The newest entry is
    // not a period, so nothing is active, yet both periods still list.
    add("notes.txt", -5);
    EXPECT_FALSE(latest_period(folder()));
    EXPECT_EQ(find_periods(folder()).size(), 2u);

    // A newer subfolder hides the periods in the same way. c.csv, twenty seconds ahead, then
    // outruns it and becomes active.
    std::filesystem::create_directory(folder() / "sub");
    touch(folder() / "sub", -10);
    EXPECT_FALSE(latest_period(folder()));
    add("c.csv", -20);
    EXPECT_EQ(latest_period(folder()), Period("c"));
}

TEST_F(PeriodListing, EqualTimesGoToTheEntryListedLast) {
    add("x.csv", 5);
    add("y.csv", 5);
    add("z.csv", 5);
    const auto order = system_order();
    // With equal times the winner is the last name in system order. Taking its first character
    // turns x.csv into x.
    EXPECT_EQ(latest_period(folder()), Period(order.back().substr(0, 1)));
}

TEST_F(PeriodListing, NamesThatGiveNoPeriod) {
    add("a.csv", 20);
    // .csv is the newest entry but yields no period, so nothing is active even though a.csv lists.
    add(".csv", 0);
    EXPECT_EQ(find_periods(folder()), std::vector<Period>{Period("a")});
    EXPECT_FALSE(latest_period(folder()));

    // Newer entries whose stems give no period, like the \xff stem that period_from_path rejects
    // below, are not listed. They still keep the older a.csv from being active.
    add("\xed\xa0\x80.csv", -10);
    add("\xff.csv", -5);
    EXPECT_EQ(find_periods(folder()), std::vector<Period>{Period("a")});
    EXPECT_FALSE(latest_period(folder()));
}

TEST_F(PeriodListing, DanglingLinkCountsAsTheEpoch) {
    add("a.csv", 20);
    // The link's target does not exist, so per the test name its time counts as the epoch, leaving
    // a.csv the newest entry.
    std::filesystem::create_symlink(folder() / "nowhere", folder() / "link.csv");
    EXPECT_EQ(latest_period(folder()), Period("a"));
}

TEST_F(PeriodListing, PeriodFromPath) {
    EXPECT_EQ(period_from_path("/w/a.b.csv"), Period("a.b"));
    // Only a trailing .csv is removed; any other name comes back whole.
    EXPECT_EQ(period_from_path("/w/plain"), Period("plain"));
    EXPECT_EQ(period_from_path("/w/.hidden"), Period(".hidden"));
    EXPECT_EQ(period_from_path("/w/\xff.csv"), std::nullopt);
}

TEST_F(PeriodListing, FileInPlaceOfTheFolderIsNotListed) {
    add("a.csv", 0);
    // A regular file passed as the folder is reported as FilesUnavailable rather than as an empty
    // listing.
    auto files = workspace_files(folder() / "a.csv");
    ASSERT_FALSE(files);
    EXPECT_EQ(files.error().kind(), StorageError::Kind::FilesUnavailable);
}

}  // namespace
}  // namespace tembra::core
