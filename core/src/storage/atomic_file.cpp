#include "tembra/core/atomic_file.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <optional>
#include <system_error>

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
// usual 0666 less the umask). Refuses what is not a regular file.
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

struct Temporary {
    std::filesystem::path path;
    int fd;
};

Result<Temporary, std::string> create_temporary(const std::filesystem::path& folder) {
    int error = EEXIST;
    for (int attempt = 0; attempt < 16 && error == EEXIST; ++attempt) {
        auto path = folder / temporary_name();
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            return Temporary{std::move(path), fd};
        }
        error = errno;
    }
    return fail(describe_errno("open", error));
}

}  // namespace

Result<void, std::string> write_file_atomically(const std::filesystem::path& file,
                                                std::string_view contents) {
    auto target = TEMBRA_TRY(final_target(file));
    auto mode = TEMBRA_TRY(kept_mode(target));
    const auto folder = target.parent_path();
    auto temporary = TEMBRA_TRY(create_temporary(folder));
    const auto& [path, fd] = temporary;
    // A file system without permission bits refuses this; the contents matter more.
    if (mode) {
        (void)::fchmod(fd, *mode);
    }
    auto written = write_all(fd, contents);
    if (written && ::fsync(fd) != 0) {
        written = fail(describe_errno("fsync", errno));
    }
    if (::close(fd) != 0 && written) {
        written = fail(describe_errno("close", errno));
    }
    if (written && ::rename(path.c_str(), target.c_str()) != 0) {
        written = fail(describe_errno("rename", errno));
    }
    if (!written) {
        ::unlink(path.c_str());
        return written;
    }
    sync_folder(folder);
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
