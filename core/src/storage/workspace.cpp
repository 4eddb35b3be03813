#include "tembra/core/workspace.hpp"

#include <system_error>

namespace tembra::core {

Result<std::filesystem::path, StorageError> ensure_directory(
    std::optional<std::filesystem::path> folder) {
    if (!folder) {
        return fail(StorageError::home_dir_does_not_exist());
    }
    // The system would take the path only up to a NUL, a folder the user never named.
    if (folder->native().find('\0') != std::string::npos) {
        return fail(StorageError::working_directory_not_created(
            std::make_error_code(std::errc::invalid_argument)));
    }
    std::error_code error;
    std::filesystem::create_directories(*folder, error);
    if (error) {
        return fail(StorageError::working_directory_not_created(error));
    }
    return std::move(*folder);
}

}  // namespace tembra::core
