#pragma once

// The preferences file beside the executable: a YAML map of preference identifiers to texts under
// the key "global". Nothing is kept in memory; every call reads the file again. Failures are
// message texts, which the callers treat as "no value stored". The functions that read or write
// take the folder as existing: a command finds (and creates) it once with preferences_dir().

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "tembra/core/result.hpp"
#include "tembra/preferences/preference.hpp"

namespace tembra::preferences {

// The content of the preferences file. Identifiers are compared byte for byte; the order of the
// entries carries no meaning.
struct StoredPreferences {
    std::map<std::string, std::string> global;

    bool operator==(const StoredPreferences&) const = default;
};

inline constexpr std::string_view PREFERENCES_FILE_NAME = "global_preferences";
inline constexpr std::string_view NO_VALUE_STORED = "no value stored for specified key";

// The folder "preferences" beside the running executable, created if missing; nothing when the
// executable's folder cannot be found or the folder cannot be created.
std::optional<std::filesystem::path> preferences_dir();
// The same below a given executable folder.
std::optional<std::filesystem::path> preferences_dir_in(
    const std::filesystem::path& executable_folder);

// The preferences file of the folder.
std::filesystem::path preferences_file(const std::filesystem::path& folder);

// Reads and parses the whole preferences file of the folder.
Result<StoredPreferences, std::string> load_preferences(const std::filesystem::path& folder);
// The same, with a missing or empty file read as no values stored: only a file that exists and
// does not read fails.
Result<StoredPreferences, std::string> load_preferences_if_present(
    const std::filesystem::path& folder);

// The stored text of one identifier, or NO_VALUE_STORED when it has none.
Result<std::string, std::string> read_stored_value(const std::filesystem::path& folder,
                                                   std::string_view identifier);
Result<std::string, std::string> read_preference(const std::filesystem::path& folder,
                                                 const Preference& preference);

// Stores the value, or removes the identifier when the value equals the default, and rewrites the
// whole file. A file that exists but cannot be read or parsed is left untouched. Writes within
// this process follow one another, so each sees the values of the one before.
Result<void, std::string> write_stored_value(const std::filesystem::path& folder,
                                             std::string_view identifier, std::string_view value,
                                             std::string_view default_value);

// Replaces the file's content with the text atomically, so a failed write keeps the old file.
Result<void, std::string> write_file(const std::filesystem::path& path, std::string_view text);

}  // namespace tembra::preferences
