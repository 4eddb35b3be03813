#pragma once

// The one error type of period storage, with its fixed message texts.

#include <optional>
#include <string>
#include <system_error>

namespace tembra::core {

class StorageError {
public:
    enum class Kind {
        HomeDirDoesNotExist,
        WorkingDirectoryNotCreated,
        FilesUnavailable,
        NoFilesInWorkingDir,
    };

    static StorageError home_dir_does_not_exist() {
        return StorageError{Kind::HomeDirDoesNotExist, {}};
    }
    static StorageError working_directory_not_created(std::error_code error) {
        return StorageError{Kind::WorkingDirectoryNotCreated, error};
    }
    static StorageError files_unavailable(std::error_code error) {
        return StorageError{Kind::FilesUnavailable, error};
    }
    static StorageError no_files_in_working_dir() {
        return StorageError{Kind::NoFilesInWorkingDir, {}};
    }

    Kind kind() const { return m_kind; }
    // The file-system error behind WorkingDirectoryNotCreated and FilesUnavailable.
    const std::optional<std::error_code>& file_system_error() const { return m_error; }

    // The fixed text for the user-facing side (the preference store passes it on).
    std::string message() const;
    // The variant's name, with the file-system error's debug form in parentheses where it has one.
    std::string debug() const;

    bool operator==(const StorageError&) const = default;

private:
    StorageError(Kind kind, std::optional<std::error_code> error) : m_kind(kind), m_error(error) {}

    Kind m_kind;
    std::optional<std::error_code> m_error;
};

// The text of a file-system error as it appears inside the storage messages.
std::string describe_file_system_error(const std::error_code& error);

}  // namespace tembra::core
