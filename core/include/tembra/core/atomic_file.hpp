#pragma once

// Whole-file rewrites that never leave a half-written file in place of the old one.

#include <filesystem>
#include <string>
#include <string_view>

#include "tembra/core/result.hpp"

namespace tembra::core {

// Writes the contents to "<name>.<pid>-<n>.tmp" beside the file, flushes it to disk and renames it
// over the file. On failure the old file is left as it was and the temporary file is removed; the
// error is the text of the failed step.
Result<void, std::string> write_file_atomically(const std::filesystem::path& file,
                                                std::string_view contents);

}  // namespace tembra::core
