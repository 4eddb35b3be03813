/*
 * Reads, writes and creates the CSV file that holds a period's task entries in the working
 * directory. Writing, creating and reading each go first through checked_period_file. It refuses
 * names with separators, colons or NUL and resolves "<name>.csv" under the folder that
 * ensure_working_dir gives. Writing sorts the entries by index and replaces the file with
 * write_file_atomically. Reading loads the whole file through a descriptor and parses it with
 * read_period_csv. Failures become PeriodFileError values that name the step and the file.
 */
#include "tembra/core/period_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "tembra/core/atomic_file.hpp"
#include "tembra/core/period_csv.hpp"
#include "tembra/core/workspace.hpp"

namespace tembra::core {

namespace {

// Produces text such as "open /dir/x.csv: " followed by the system's text for the errno value.
PeriodFileError file_system_error(std::string_view step, const std::filesystem::path& file,
                                  int error) {
    return PeriodFileError::file_system(std::string(step) + " " + file.string() + ": " +
                                        std::generic_category().message(error));
}

// The checked path of a period's file.
Result<std::filesystem::path, PeriodFileError> checked_period_file(
    const std::optional<std::filesystem::path>& folder, std::string_view period_name) {
    if (is_refused_period_name(period_name)) {
        return fail(PeriodFileError::refused_name(period_name));
    }
    auto file = period_file(folder, std::string(period_name) + ".csv");
    if (!file) {
        return fail(PeriodFileError::storage(std::move(file).error()));
    }
    return std::move(file).value();
}

// Closes its descriptor when it leaves scope, so every early return releases it; a negative value
// from a failed open is never closed. Copying is deleted so that one descriptor is never closed
// twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }

private:
    int m_fd;
};

Result<std::string, PeriodFileError> read_whole_file(const std::filesystem::path& file) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return fail(file_system_error("open", file, errno));
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return fail(file_system_error("stat", file, errno));
    }
    std::string text;
    // The size is only a hint: the file may grow or shrink while it is read.
    text.resize(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)) + 1);
    std::size_t length = 0;
    while (true) {
        if (length == text.size()) {
            // A full buffer doubles, so a file that grew is still read to its end.
            text.resize(text.size() * 2);
        }
        const ssize_t got = ::read(fd.get(), text.data() + length, text.size() - length);
        if (got < 0) {
            // A read interrupted by a signal is retried rather than reported.
            if (errno == EINTR) {
                continue;
            }
            return fail(file_system_error("read", file, errno));
        }
        if (got == 0) {
            break;
        }
        length += static_cast<std::size_t>(got);
    }
    text.resize(length);
    return text;
}

}  // namespace

bool is_refused_period_name(std::string_view name) {
    // The four-character view holds the NUL byte, which a plain literal would stop before. An
    // empty name contains none of '/', '\\', ':' or NUL, so it is not refused.
    return name.find_first_of(std::string_view("/\\:\0", 4)) != std::string_view::npos;
}

Result<std::filesystem::path, StorageError> period_file(
    const std::optional<std::filesystem::path>& folder, std::string_view file_name) {
    auto working_dir = ensure_working_dir(folder);
    if (!working_dir) {
        return working_dir.failure();
    }
    // Joins file_name to the working directory as given, with no check of its characters.
    return std::move(working_dir).value() / file_name;
}

Result<void, PeriodFileError> write_entries(const std::optional<std::filesystem::path>& folder,
                                            std::string_view period_name,
                                            std::vector<TaskEntry> entries) {
    auto file = checked_period_file(folder, period_name);
    if (!file) {
        return file.failure();
    }
    const auto by_index = [](const TaskEntry& a, const TaskEntry& b) { return a.index < b.index; };
    // The page sends its rows in order; moving 65,536 entries through a merge would cost more
    // than writing them.
    if (!std::is_sorted(entries.begin(), entries.end(), by_index)) {
        // stable_sort keeps entries with equal index in the order they were sent.
        std::stable_sort(entries.begin(), entries.end(), by_index);
    }
    // The file is replaced through a temporary file and a rename, so readers see the old or the
    // new contents.
    auto written = write_file_atomically(file.value(), write_period_csv(entries));
    if (!written) {
        return fail(PeriodFileError::file_system(file.value().string() + ": " + written.error()));
    }
    return success;
}

Result<void, PeriodFileError> create_period_file(const std::optional<std::filesystem::path>& folder,
                                                 std::string_view period_name) {
    auto file = checked_period_file(folder, period_name);
    if (!file) {
        return file.failure();
    }
    // O_EXCL leaves whatever already has the name (a file, a folder, a link) untouched.
    FileDescriptor fd(::open(file.value().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    // EEXIST counts as success, so an existing period is left as it is; otherwise a new empty file
    // is made and closed at once.
    if (fd.get() < 0 && errno != EEXIST) {
        return fail(file_system_error("create", file.value(), errno));
    }
    return success;
}

Result<std::vector<TaskEntry>, PeriodFileError> read_entries(
    const std::optional<std::filesystem::path>& folder, std::string_view period_name) {
    auto file = checked_period_file(folder, period_name);
    if (!file) {
        return file.failure();
    }
    auto text = read_whole_file(file.value());
    if (!text) {
        return text.failure();
    }
    auto entries = read_period_csv(text.value());
    if (!entries) {
        // A parse failure puts the file's path in front of the parser's message.
        return fail(PeriodFileError::format(file.value().string() + ": " + entries.error()));
    }
    return std::move(entries).value();
}

}  // namespace tembra::core
