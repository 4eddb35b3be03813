#include "tembra/core/workspace.hpp"

#include <system_error>

namespace tembra::core {

Result<std::filesystem::path, StorageError> ensure_directory(
    std::optional<std::filesystem::path> folder) {
    if (!folder) {
        return fail(StorageError::home_dir_does_not_exist());
    }
    std::error_code error;
    std::filesystem::create_directories(*folder, error);
    if (error) {
        return fail(StorageError::working_directory_not_created(error));
    }
    return std::move(*folder);
}

}  // namespace tembra::core
