#pragma once

// Whole-file rewrites that never leave a half-written file in place of the old one.

#include <filesystem>
#include <string>
#include <string_view>

#include "tembra/core/result.hpp"

namespace tembra::core {

// Writes the contents to a temporary file beside the file, flushes it to disk and renames it over
// the file. A link is followed and its final target rewritten, so the link stays a link; the old
// file's permission bits are kept, and the temporary file never has more. Refused and left alone:
// anything other than a regular file in the way (a folder, pipe, socket or device) and a file
// this process may not write ("the file is read-only"); a folder that takes no new file is named
// in the error. On failure the old file is left as it was and the temporary file is removed; the
// error is the text of the failed step. A rewrite that succeeds removes the temporary files that
// rewrites killed part-way left in the folder, never one that a running rewrite still writes.
Result<void, std::string> write_file_atomically(const std::filesystem::path& file,
                                                std::string_view contents);

// Whether a folder entry is a temporary file of a rewrite (running, or killed part-way and not yet
// removed). Its name is short, so it fits wherever the rewritten file's name fits.
bool is_rewrite_leftover(std::string_view file_name);

}  // namespace tembra::core
