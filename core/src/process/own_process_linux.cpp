/*
 * Finds the running program's executable path and its arguments from the Linux /proc/self entries.
 */
#include "tembra/core/own_process.hpp"

#include "tembra/core/regular_file.hpp"

namespace tembra::core {

Result<std::filesystem::path, std::error_code> executable_path() {
    std::error_code error;
    // The link's target is the executable; an empty result is turned into a no-such-file error.
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return fail(error);
    }
    if (path.empty()) {
        return fail(std::make_error_code(std::errc::no_such_file_or_directory));
    }
    return path;
}

std::vector<std::string> command_line() {
    // The arguments, each ended by a NUL byte.
    auto text = read_regular_file("/proc/self/cmdline");
    std::vector<std::string> arguments;
    if (!text) {
        // An unreadable cmdline gives an empty list rather than a failure.
        return arguments;
    }
    const std::string& all = text.value();
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\0', start);
        // A last argument without a closing NUL is still taken whole; "a\0b\0" gives {"a", "b"}
        // with no empty argument at the end.
        if (end == std::string::npos) {
            end = all.size();
        }
        arguments.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

}  // namespace tembra::core
