#pragma once

// Whole-file rewrites that never leave a half-written file in place of the old one.

#include <filesystem>
#include <string>
#include <string_view>

#include "tembra/core/result.hpp"

namespace tembra::core {

// Writes the contents to a temporary file beside the file, flushes it to disk and renames it over
// the file. A link is followed and its final target rewritten, so the link stays a link; the old
// file's permission bits are kept. Anything other than a regular file in the way (a folder, pipe,
// socket or device) is refused and left alone. On failure the old file is left as it was and the
// temporary file is removed; the error is the text of the failed step.
Result<void, std::string> write_file_atomically(const std::filesystem::path& file,
                                                std::string_view contents);

// Whether a folder entry is a temporary file of a rewrite, which a rewrite killed part-way leaves
// behind. Its name is short, so it fits wherever the rewritten file's name fits.
bool is_rewrite_leftover(std::string_view file_name);

}  // namespace tembra::core
