#pragma once

// The periods are whatever period files the workspace folder holds; nothing is cached. The folder
// is one that exists (the command made sure of it); these functions never create it.

#include <filesystem>
#include <optional>
#include <vector>

#include "tembra/core/period.hpp"
#include "tembra/core/result.hpp"
#include "tembra/core/storage_error.hpp"

namespace tembra::core {

// Every entry of the folder (files and subfolders, not descending), in the system's order.
Result<std::vector<std::filesystem::path>, StorageError> workspace_files(
    const std::filesystem::path& folder);

// An entry whose extension is exactly "csv" (a leading dot does not start an extension).
bool is_period_file(const std::filesystem::path& path);

// The period named by the path's stem; none when the stem is not valid UTF-8.
std::optional<Period> period_from_path(const std::filesystem::path& path);

// The periods of the folder's period files, in listing order; empty on any failure.
std::vector<Period> find_periods(const std::filesystem::path& folder);

// The period of the most recently modified entry, when that entry is a period file. Temporary
// files left by a killed rewrite are not looked at.
std::optional<Period> latest_period(const std::filesystem::path& folder);

}  // namespace tembra::core
