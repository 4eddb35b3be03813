#include "tembra/core/atomic_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <optional>
#include <system_error>
#include <utility>

#include "tembra/core/message_quote.hpp"
#include "tembra/core/regular_file.hpp"

namespace tembra::core {

namespace {

constexpr std::string_view LEFTOVER_PREFIX = ".tembra-";
constexpr std::string_view LEFTOVER_SUFFIX = ".tmp";
constexpr std::size_t LEFTOVER_DIGITS = 16;

std::string describe_errno(const char* step, int error) {
    return std::string(step) + ": " + std::generic_category().message(error);
}

std::string describe(const char* step, const std::error_code& error) {
    return std::string(step) + ": " + error.message();
}

// A name nobody else is likely to pick: random where the system gives randomness, else mixed from
// the clock, the pid and a counter. A clash is retried, so a stray leftover never blocks a save.
std::string temporary_name() {
    std::uint64_t value = 0;
    if (::getrandom(&value, sizeof value, GRND_NONBLOCK) != sizeof value) {
        static std::atomic<std::uint64_t> counter{0};
        value = static_cast<std::uint64_t>(
                    std::chrono::steady_clock::now().time_since_epoch().count()) ^
                (static_cast<std::uint64_t>(::getpid()) << 32) ^
                (counter.fetch_add(1) * 0x9E3779B97F4A7C15ULL);
    }
    static constexpr char HEX[] = "0123456789abcdef";
    std::string name(LEFTOVER_PREFIX);
    for (std::size_t i = 0; i < LEFTOVER_DIGITS; ++i) {
        name += HEX[(value >> (4 * i)) & 0xF];
    }
    return name.append(LEFTOVER_SUFFIX);
}

// The file a chain of links ends at (the path itself when it is no link, or names nothing yet).
Result<std::filesystem::path, std::string> final_target(std::filesystem::path file) {
    // The limit of the system's own resolution (ELOOP).
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(file.c_str(), &info) != 0) {
            if (errno == ENOENT) {
                return file;
            }
            return fail(describe_errno("stat", errno));
        }
        if (!S_ISLNK(info.st_mode)) {
            return file;
        }
        std::error_code error;
        auto target = std::filesystem::read_symlink(file, error);
        if (error) {
            return fail(describe("readlink", error));
        }
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return fail(describe_errno("stat", ELOOP));
}

// The permission bits to give the new file: the old file's, or none to keep (a new file gets the
// usual 0666 less the umask). Refuses what is not a regular file, and a file that this process
// may not write: opening it for writing would fail, and a rename must not get round that.
Result<std::optional<mode_t>, std::string> kept_mode(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return std::optional<mode_t>();
        }
        return fail(describe_errno("stat", errno));
    }
    if (S_ISDIR(info.st_mode)) {
        return fail(describe_errno("open", EISDIR));
    }
    if (!S_ISREG(info.st_mode)) {
        return fail(describe("open", not_a_regular_file()));
    }
    if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0 &&
        (errno == EACCES || errno == EPERM)) {
        return fail("the file is read-only");
    }
    return std::optional<mode_t>(info.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO));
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

std::string folder_text(const std::filesystem::path& folder) {
    return quote_for_message(folder.empty() ? std::string(".") : folder.string());
}

// A lock on the whole file for as long as the descriptor stays open. Open file description locks
// conflict between threads of one process too, and with the POSIX locks of other processes.
bool lock_file(int fd, short type, int command) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, command, &lock) == 0;
}

// The temporary file, opened and locked for writing. A rewrite in another process removes only
// leftovers it can lock, so the lock is held from just after creation until the rename; one that
// was removed before the lock was taken is given up for a new name.
class Temporary {
public:
    static Result<Temporary, std::string> create(const std::filesystem::path& folder, mode_t mode) {
        int error = EEXIST;
        for (int attempt = 0; attempt < 16; ++attempt) {
            auto path = folder / temporary_name();
            // Never more than the final bits, so nobody the old file keeps out can open it.
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd < 0) {
                error = errno;
                if (error == EEXIST) {
                    continue;
                }
                break;
            }
            // Without locks on this file system no rewrite removes leftovers here, so a failed
            // lock only means that.
            (void)lock_file(fd, F_WRLCK, F_OFD_SETLKW);
            struct stat info {};
            if (::fstat(fd, &info) == 0 && info.st_nlink == 0) {
                ::close(fd);
                continue;
            }
            return Temporary(std::move(path), fd);
        }
        return fail("the folder " + folder_text(folder) +
                    " cannot be written: " + std::generic_category().message(error));
    }

    Temporary(Temporary&& other) noexcept
        : m_path(std::move(other.m_path)), m_fd(std::exchange(other.m_fd, -1)) {}
    Temporary& operator=(Temporary&&) = delete;
    ~Temporary() {
        if (m_fd >= 0) {
            ::close(m_fd);
            ::unlink(m_path.c_str());
        }
    }

    int fd() const { return m_fd; }

    // Renames the file over the target and lets the lock go.
    Result<void, std::string> replace(const std::filesystem::path& target) {
        if (::rename(m_path.c_str(), target.c_str()) != 0) {
            return fail(describe_errno("rename", errno));
        }
        ::close(std::exchange(m_fd, -1));
        return success;
    }

private:
    Temporary(std::filesystem::path path, int fd) : m_path(std::move(path)), m_fd(fd) {}

    std::filesystem::path m_path;
    int m_fd;
};

// Removes the temporary files of rewrites that no longer run: one still writing holds its lock.
// Nothing here is worth failing a save that has already succeeded.
void remove_leftovers(const std::filesystem::path& folder) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) {
        return;
    }
    const int dir_fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!is_rewrite_leftover(entry->d_name)) {
            continue;
        }
        const int fd =
            ::openat(dir_fd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat opened {};
        struct stat named {};
        // The name must still be the file that was locked, not one created under it since.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
            lock_file(fd, F_RDLCK, F_OFD_SETLK) &&
            ::fstatat(dir_fd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
            ::unlinkat(dir_fd, entry->d_name, 0);
        }
        ::close(fd);
    }
    ::closedir(dir);
}

}  // namespace

Result<void, std::string> write_file_atomically(const std::filesystem::path& file,
                                                std::string_view contents) {
    auto target = TEMBRA_TRY(final_target(file));
    const auto mode = TEMBRA_TRY(kept_mode(target));
    const auto folder = target.parent_path();
    auto temporary = TEMBRA_TRY(Temporary::create(folder, mode.value_or(0666)));
    // The umask may have narrowed the old file's bits; a file system without permission bits
    // refuses this, and the contents matter more.
    if (mode) {
        (void)::fchmod(temporary.fd(), *mode);
    }
    TEMBRA_TRY(write_all(temporary.fd(), contents));
    if (::fsync(temporary.fd()) != 0) {
        return fail(describe_errno("fsync", errno));
    }
    TEMBRA_TRY(temporary.replace(target));
    sync_folder(folder);
    remove_leftovers(folder);
    return success;
}

bool is_rewrite_leftover(std::string_view file_name) {
    if (file_name.size() != LEFTOVER_PREFIX.size() + LEFTOVER_DIGITS + LEFTOVER_SUFFIX.size() ||
        !file_name.starts_with(LEFTOVER_PREFIX) || !file_name.ends_with(LEFTOVER_SUFFIX)) {
        return false;
    }
    const auto digits = file_name.substr(LEFTOVER_PREFIX.size(), LEFTOVER_DIGITS);
    return digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

}  // namespace tembra::core
