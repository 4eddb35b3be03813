/*
 * On Linux, finds the executable by reading the /proc/self/exe link. The error_code overload keeps
 * a failed read from throwing, and a failure or an empty path yields nothing.
 */
#include <system_error>

#include "executable_path.hpp"

namespace tembra::preferences {

std::optional<std::filesystem::path> executable_path() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || path.empty()) {
        return std::nullopt;
    }
    return path;
}

}  // namespace tembra::preferences
