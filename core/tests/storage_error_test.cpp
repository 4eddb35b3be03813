/*
 * Checks each StorageError factory against its user-facing message and the start of its debug
 * form. The variants that carry a cause all share one not-a-directory error code.
 */
#include "tembra/core/storage_error.hpp"

#include <gtest/gtest.h>

namespace tembra::core {
namespace {

TEST(StorageError, MessagesAndDebugForms) {
    auto not_a_folder = std::make_error_code(std::errc::not_a_directory);
    struct Case {
        StorageError error;
        std::string message;
        std::string debug_prefix;
    };
    const Case cases[] = {
        {StorageError::home_dir_does_not_exist(),
         "Home directory is empty. Please check it exists and is accessible",
         "HomeDirDoesNotExist"},
        {StorageError::working_directory_not_created(not_a_folder),
         "Working directory was not created due to: " + describe_file_system_error(not_a_folder),
         "WorkingDirectoryNotCreated("},
        {StorageError::files_unavailable(not_a_folder),
         "Files unavailable: " + describe_file_system_error(not_a_folder), "FilesUnavailable("},
        {StorageError::no_files_in_working_dir(),
         "Home directory is empty. Please create some periods", "NoFilesInWorkingDir"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.message(), c.message);
        // rfind at position 0 tests for a prefix, so a variant with a cause must open its debug
        // form with its kind name and a parenthesis.
        EXPECT_EQ(c.error.debug().rfind(c.debug_prefix, 0), 0u) << c.error.debug();
    }
    // The cause's system description must also appear in the debug form. This requires the
    // platform to describe not_a_directory as "Not a directory".
    EXPECT_NE(StorageError::files_unavailable(not_a_folder).debug().find("Not a directory"),
              std::string::npos);
}

}  // namespace
}  // namespace tembra::core
