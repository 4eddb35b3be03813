#pragma once

// Reading the files that storage owns. Only a regular file (reached through any links) is read: a
// named pipe, socket or device in its place is refused before it is opened, so a read never waits
// for a writer or runs on without end.

#include <filesystem>
#include <string>
#include <system_error>

#include "tembra/core/result.hpp"

namespace tembra::core {

// The error of a path that names something other than a regular file or a folder.
std::error_code not_a_regular_file();

// The whole content of a regular file. A folder gives "Is a directory", a missing file "No such
// file or directory", any other kind not_a_regular_file().
Result<std::string, std::error_code> read_regular_file(const std::filesystem::path& file);

// The same into the caller's text, which it replaces, so that a caller can keep its memory from
// one read to the next.
Result<void, std::error_code> read_regular_file(const std::filesystem::path& file,
                                                std::string& text);

}  // namespace tembra::core
