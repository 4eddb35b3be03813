#include "tembra/core/workspace.hpp"

#include <system_error>

namespace tembra::core {

Result<std::filesystem::path, StorageError> ensure_working_dir(
    const std::optional<std::filesystem::path>& folder) {
    if (!folder) {
        return fail(StorageError::home_dir_does_not_exist());
    }
    std::error_code error;
    std::filesystem::create_directories(*folder, error);
    if (error) {
        return fail(StorageError::working_directory_not_created(error));
    }
    return *folder;
}

Result<std::filesystem::path, StorageError> ensure_directory(
    std::optional<std::filesystem::path> folder) {
    return ensure_working_dir(folder);
}

}  // namespace tembra::core
