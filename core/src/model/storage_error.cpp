/*
 * Turns storage failures into text. message() gives a user-facing sentence for each StorageError
 * kind, and debug() gives a structured form with the error's category, number and message. The two
 * kinds that carry a file-system error read it from m_error and fall back to a default error_code
 * when none is stored.
 */
#include "tembra/core/storage_error.hpp"

namespace tembra::core {

// Errors of the system or generic category get their number appended, so the message "Permission
// denied" with value 13 becomes "Permission denied (os error 13)". Errors of any other category
// give their message alone.
std::string describe_file_system_error(const std::error_code& error) {
    // Only the system's own errors have a number worth showing.
    if (error.category() != std::system_category() && error.category() != std::generic_category()) {
        return error.message();
    }
    return error.message() + " (os error " + std::to_string(error.value()) + ")";
}

namespace {

// Gives text of the form Os { category: "generic", code: 13, message: "..." }, built from the
// category's name, the value and the message.
std::string debug_file_system_error(const std::error_code& error) {
    return std::string("Os { category: \"") + error.category().name() +
           "\", code: " + std::to_string(error.value()) + ", message: \"" + error.message() +
           "\" }";
}

}  // namespace

std::string StorageError::message() const {
    switch (m_kind) {
        case Kind::HomeDirDoesNotExist:
            return "Home directory is empty. Please check it exists and is accessible";
        case Kind::WorkingDirectoryNotCreated:
            // With no stored error, a default error_code (system category, value 0) is described,
            // so the text ends with "(os error 0)".
            return "Working directory was not created due to: " +
                   describe_file_system_error(m_error.value_or(std::error_code{}));
        case Kind::FilesUnavailable:
            return "Files unavailable: " +
                   describe_file_system_error(m_error.value_or(std::error_code{}));
        case Kind::NoFilesInWorkingDir:
            return "Home directory is empty. Please create some periods";
    }
    // Reached only when m_kind holds a value outside the listed kinds; an empty string is
    // returned.
    return {};
}

std::string StorageError::debug() const {
    switch (m_kind) {
        case Kind::HomeDirDoesNotExist:
            return "HomeDirDoesNotExist";
        case Kind::WorkingDirectoryNotCreated:
            return "WorkingDirectoryNotCreated(" +
                   debug_file_system_error(m_error.value_or(std::error_code{})) + ")";
        case Kind::FilesUnavailable:
            return "FilesUnavailable(" +
                   debug_file_system_error(m_error.value_or(std::error_code{})) + ")";
        case Kind::NoFilesInWorkingDir:
            return "NoFilesInWorkingDir";
    }
    return {};
}

}  // namespace tembra::core
