#include "tembra/core/regular_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tembra::core {

namespace {

class FileKindCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "file kind"; }
    std::string message(int) const override {
        return "not a regular file (a named pipe, socket or device)";
    }
};

std::error_code last_error() {
    return {errno, std::system_category()};
}

// Why a file of this kind is not read, or nothing for a regular file.
std::error_code kind_error(const struct stat& info) {
    if (S_ISREG(info.st_mode)) {
        return {};
    }
    if (S_ISDIR(info.st_mode)) {
        return {EISDIR, std::system_category()};
    }
    return not_a_regular_file();
}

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

}  // namespace

std::error_code not_a_regular_file() {
    static const FileKindCategory category;
    return {1, category};
}

Result<std::string, std::error_code> read_regular_file(const std::filesystem::path& file) {
    std::string text;
    TEMBRA_TRY(read_regular_file(file, text));
    return text;
}

Result<void, std::error_code> read_regular_file(const std::filesystem::path& file,
                                                std::string& text) {
    // Checked before opening, since opening a device can already do something; and again on the
    // open file, which may have been swapped meanwhile (O_NONBLOCK keeps a pipe from waiting).
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        return fail(last_error());
    }
    if (auto error = kind_error(info)) {
        return fail(error);
    }
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        return fail(last_error());
    }
    if (::fstat(fd.get(), &info) != 0) {
        return fail(last_error());
    }
    if (auto error = kind_error(info)) {
        return fail(error);
    }
    // The size is only a hint: the file may grow or shrink while it is read.
    text.resize(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)) + 1);
    std::size_t length = 0;
    while (true) {
        if (length == text.size()) {
            text.resize(text.size() * 2);
        }
        const ssize_t got = ::read(fd.get(), text.data() + length, text.size() - length);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(last_error());
        }
        if (got == 0) {
            break;
        }
        length += static_cast<std::size_t>(got);
    }
    text.resize(length);
    return success;
}

}  // namespace tembra::core
