#include "tembra/core/atomic_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

namespace tembra::core {

namespace {

std::string describe_errno(const char* step, int error) {
    return std::string(step) + ": " + std::generic_category().message(error);
}

std::filesystem::path temporary_path_for(const std::filesystem::path& file) {
    // The counter keeps two writers of one process apart; the pid keeps processes apart.
    static std::atomic<unsigned long> counter{0};
    auto name = file.filename().string() + "." + std::to_string(::getpid()) + "-" +
                std::to_string(counter.fetch_add(1)) + ".tmp";
    return file.parent_path() / name;
}

Result<void, std::string> write_all(int fd, std::string_view contents) {
    while (!contents.empty()) {
        ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(describe_errno("write", errno));
        }
        contents.remove_prefix(static_cast<size_t>(written));
    }
    return success;
}

// A rename is only durable once the folder itself is flushed; failing that is not worth an error
// because the new contents are already in place.
void sync_folder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

Result<void, std::string> write_file_atomically(const std::filesystem::path& file,
                                                std::string_view contents) {
    auto temporary = temporary_path_for(file);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return fail(describe_errno("open", errno));
    }
    auto written = write_all(fd, contents);
    if (written && ::fsync(fd) != 0) {
        written = fail(describe_errno("fsync", errno));
    }
    if (::close(fd) != 0 && written) {
        written = fail(describe_errno("close", errno));
    }
    if (written && ::rename(temporary.c_str(), file.c_str()) != 0) {
        written = fail(describe_errno("rename", errno));
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return written;
    }
    sync_folder(file.parent_path());
    return success;
}

}  // namespace tembra::core
