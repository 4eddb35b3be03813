#include "tembra/core/period_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "tembra/core/atomic_file.hpp"
#include "tembra/core/period_csv.hpp"
#include "tembra/core/regular_file.hpp"

namespace tembra::core {

namespace {

constexpr std::size_t MAX_ENTRIES = 65536;

// The messages follow the period's name, which the caller gives: the file's path would name it
// a second time.
PeriodFileError file_system_error(std::string_view what, const std::error_code& error) {
    auto message = std::string(what) + error.message();
    if (error == std::errc::filename_too_long) {
        return PeriodFileError::name_too_long(std::move(message));
    }
    return PeriodFileError::file_system(std::move(message));
}

PeriodFileError file_system_error(std::string_view what, int error) {
    return file_system_error(what, std::error_code(error, std::generic_category()));
}

// A save holds two texts, the old file's (read to check it) and the new one: megabytes each for a
// large period. Memory of that size, allocated afresh, comes from the system and goes back to it
// when released, so every save would fault it in again page by page, at a cost above that of the
// serialising. So each thread keeps its pair from one save to the next (saves on one thread never
// overlap), at the size of the largest period it saved.
struct SaveBuffers {
    std::string old_text;
    std::string new_text;
};
thread_local SaveBuffers save_buffers;

// A file that does not read as a period holds rows that the user can still mend by hand, so it is
// never replaced; a missing file is simply new. The old text is read into the given buffer.
Result<void, PeriodFileError> check_replaceable(const std::filesystem::path& file,
                                                std::string& old_text) {
    if (auto read = read_regular_file(file, old_text); !read) {
        if (read.error() == std::errc::no_such_file_or_directory) {
            return success;
        }
        return fail(file_system_error("its file could not be read: ", read.error()));
    }
    if (auto checked = check_period_csv(old_text); !checked) {
        return fail(PeriodFileError::format(
            "its file does not read as a period and is not replaced: " + checked.error()));
    }
    return success;
}

// The checked path of a period's file.
Result<std::filesystem::path, PeriodFileError> checked_period_file(
    const std::filesystem::path& folder, std::string_view period_name) {
    if (is_refused_period_name(period_name)) {
        return fail(PeriodFileError::refused_name());
    }
    return folder / (std::string(period_name) + ".csv");
}

}  // namespace

bool is_refused_period_name(std::string_view name) {
    return name.find_first_of(std::string_view("/\\:\0", 4)) != std::string_view::npos;
}

Result<void, PeriodFileError> write_entries(const std::filesystem::path& folder,
                                            std::string_view period_name,
                                            std::vector<TaskEntry> entries) {
    auto file = TEMBRA_TRY(checked_period_file(folder, period_name));
    // More rows than indices would not read back as a period.
    if (entries.size() > MAX_ENTRIES) {
        return fail(PeriodFileError::format("a period holds at most 65536 entries"));
    }
    TEMBRA_TRY(check_replaceable(file, save_buffers.old_text));
    const auto by_index = [](const TaskEntry& a, const TaskEntry& b) { return a.index < b.index; };
    // The page sends its rows in order; moving 65,536 entries through a merge would cost more
    // than writing them.
    if (!std::is_sorted(entries.begin(), entries.end(), by_index)) {
        std::stable_sort(entries.begin(), entries.end(), by_index);
    }
    write_period_csv(entries, save_buffers.new_text);
    auto written = write_file_atomically(file, save_buffers.new_text);
    if (!written) {
        return fail(PeriodFileError::file_system(std::move(written).error()));
    }
    return success;
}

Result<void, PeriodFileError> create_period_file(const std::filesystem::path& folder,
                                                 std::string_view period_name) {
    auto file = TEMBRA_TRY(checked_period_file(folder, period_name));
    // O_EXCL leaves whatever already has the name (a file, a folder, a link) untouched.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST) {
            return success;
        }
        return fail(file_system_error("", errno));
    }
    ::close(fd);
    return success;
}

Result<std::vector<TaskEntry>, PeriodFileError> read_entries(const std::filesystem::path& folder,
                                                             std::string_view period_name) {
    auto file = TEMBRA_TRY(checked_period_file(folder, period_name));
    auto text = read_regular_file(file);
    if (!text) {
        return fail(file_system_error("its file could not be read: ", text.error()));
    }
    auto entries = read_period_csv(text.value());
    if (!entries) {
        return fail(
            PeriodFileError::format("its file does not read as a period: " + entries.error()));
    }
    return std::move(entries).value();
}

}  // namespace tembra::core
