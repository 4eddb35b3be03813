/*
 * Lists a workspace folder and finds the periods in it: a period is any entry whose name ends in
 * ".csv" and whose name before the extension is valid UTF-8. workspace_files gives the raw
 * entries, and both find_periods and latest_period filter them through is_period_file and
 * period_from_path. latest_period ranks every listed entry, not only period files, by modification
 * time. A folder that cannot be listed yields no periods rather than an error.
 */
#include "tembra/core/period_listing.hpp"

#include <sys/stat.h>

#include <string>
#include <utility>

#include "tembra/core/atomic_file.hpp"
#include "tembra/core/utf8.hpp"

namespace tembra::core {

namespace {

// The position of the dot that starts the extension, if the name has one.
std::optional<std::size_t> extension_dot(const std::string& name) {
    const auto dot = name.rfind('.');
    // A dot in first place starts a hidden name, not an extension, so ".csv" alone is not a period
    // file.
    if (dot == std::string::npos || dot == 0) {
        return std::nullopt;
    }
    return dot;
}

// Modification time of the entry (of its target, for a link); the Unix epoch when unreadable.
std::pair<std::int64_t, long> modification_time(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return {0, 0};
    }
    // Seconds and nanoseconds stay a pair so that comparing pairs orders times exactly, seconds
    // first.
    return {info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

}  // namespace

Result<std::vector<std::filesystem::path>, StorageError> workspace_files(
    const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return fail(StorageError::files_unavailable(error));
    }
    std::vector<std::filesystem::path> paths;
    // An error partway through the listing ends it, and the entries read so far are still returned
    // as a success.
    for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        if (error) {
            break;
        }
        paths.push_back(entries->path());
    }
    return paths;
}

bool is_period_file(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    const auto dot = extension_dot(name);
    // The comparison is exact and case-sensitive: "a.CSV" and "a.csv.bak" are not period files.
    return dot && name.compare(*dot + 1, std::string::npos, "csv") == 0;
}

std::optional<Period> period_from_path(const std::filesystem::path& path) {
    std::string stem = path.filename().string();
    // A name without an extension keeps its whole name as the stem.
    if (const auto dot = extension_dot(stem)) {
        stem.resize(*dot);
    }
    if (!is_valid_utf8(stem)) {
        return std::nullopt;
    }
    return Period(std::move(stem));
}

std::vector<Period> find_periods(const std::filesystem::path& folder) {
    std::vector<Period> periods;
    auto files = workspace_files(folder);
    if (!files) {
        return periods;
    }
    for (const auto& file : files.value()) {
        if (!is_period_file(file)) {
            continue;
        }
        if (auto period = period_from_path(file)) {
            periods.push_back(std::move(*period));
        }
    }
    return periods;
}

std::optional<Period> latest_period(const std::filesystem::path& folder) {
    auto files = workspace_files(folder);
    if (!files || files.value().empty()) {
        return std::nullopt;
    }
    // Any kind of entry may be the newest, except what a killed rewrite left behind; ties go to
    // the one listed last.
    const std::filesystem::path* newest = nullptr;
    std::pair<std::int64_t, long> newest_time{};
    for (const auto& file : files.value()) {
        if (is_rewrite_leftover(file.filename().string())) {
            continue;
        }
        const auto time = modification_time(file);
        // With ">=", a later entry of equal time replaces the current newest; an unreadable entry
        // counts as time {0, 0}.
        if (newest == nullptr || time >= newest_time) {
            newest = &file;
            newest_time = time;
        }
    }
    // If the newest entry is not a period file, the answer is no period, even when older period
    // files exist.
    if (newest == nullptr || !is_period_file(*newest)) {
        return std::nullopt;
    }
    return period_from_path(*newest);
}

}  // namespace tembra::core
