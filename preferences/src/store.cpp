/*
 * Reads and writes the preferences file. read_text loads the raw bytes and checks the UTF-8, and
 * load parses them; both sort each failure into one of three kinds. load_preferences reduces every
 * failure to its message. load_preferences_if_present treats a missing file, or one without a
 * document, as an empty map. write_stored_value uses that lenient load, changes one key, emits
 * YAML and replaces the file atomically while holding a process-wide mutex.
 */
#include "tembra/preferences/store.hpp"

#include <mutex>
#include <system_error>

#include "tembra/core/atomic_file.hpp"
#include "tembra/core/regular_file.hpp"
#include "tembra/core/storage_error.hpp"
#include "tembra/core/utf8.hpp"
#include "yaml_reader.hpp"
#include "yaml_writer.hpp"

namespace tembra::preferences {

namespace {

// Why a load failed matters to a write: a missing or empty file starts a fresh map, anything else
// must not be overwritten.
struct LoadFailure {
    // MissingFile: no file at the path. NoDocument: the parser found no YAML document, e.g. an
    // empty file. Unusable: any other read error, invalid UTF-8 or a parse error.
    enum class Kind { MissingFile, NoDocument, Unusable };
    Kind kind;
    std::string message;
};

Result<std::string, LoadFailure> read_text(const std::filesystem::path& path) {
    auto text = core::read_regular_file(path);
    if (!text) {
        // Only "no such file" counts as missing. A permission error, for example, is Unusable, so
        // a later write will not replace that file.
        auto kind = text.error() == std::errc::no_such_file_or_directory
                        ? LoadFailure::Kind::MissingFile
                        : LoadFailure::Kind::Unusable;
        return fail(LoadFailure{kind, core::describe_file_system_error(text.error())});
    }
    // Invalid bytes are rejected before parsing, and this is reported as Unusable.
    if (!core::is_valid_utf8(text.value())) {
        return fail(LoadFailure{LoadFailure::Kind::Unusable, "stream did not contain valid UTF-8"});
    }
    return std::move(text).value();
}

Result<StoredPreferences, LoadFailure> load(const std::filesystem::path& folder) {
    // On a read failure, TEMBRA_TRY returns its LoadFailure at once, so the parse is skipped.
    auto text = TEMBRA_TRY(read_text(preferences_file(folder)));
    auto stored = parse_stored_preferences(text);
    if (!stored) {
        // Of the parser's failure kinds, only NoDocument is kept; every other kind becomes
        // Unusable.
        auto kind = stored.error().kind == ParseFailure::Kind::NoDocument
                        ? LoadFailure::Kind::NoDocument
                        : LoadFailure::Kind::Unusable;
        return fail(LoadFailure{kind, std::move(stored).error().message});
    }
    return std::move(stored).value();
}

}  // namespace

std::filesystem::path preferences_file(const std::filesystem::path& folder) {
    return folder / PREFERENCES_FILE_NAME;
}

Result<StoredPreferences, std::string> load_preferences(const std::filesystem::path& folder) {
    auto stored = load(folder);
    if (!stored) {
        // Strict: even a missing file fails here, with the file-system message.
        return fail(std::move(stored).error().message);
    }
    return std::move(stored).value();
}

Result<StoredPreferences, std::string> load_preferences_if_present(
    const std::filesystem::path& folder) {
    auto stored = load(folder);
    if (stored) {
        return std::move(stored).value();
    }
    // Only an Unusable failure is passed on; the other two kinds fall through to the empty map.
    if (stored.error().kind == LoadFailure::Kind::Unusable) {
        return fail(std::move(stored).error().message);
    }
    return StoredPreferences{};
}

Result<std::string, std::string> read_stored_value(const std::filesystem::path& folder,
                                                   std::string_view identifier) {
    // Strict load, so a missing file fails with its file-system message rather than
    // NO_VALUE_STORED.
    auto stored = TEMBRA_TRY(load_preferences(folder));
    auto found = stored.global.find(std::string(identifier));
    if (found == stored.global.end()) {
        return fail(std::string(NO_VALUE_STORED));
    }
    return found->second;
}

Result<std::string, std::string> read_preference(const std::filesystem::path& folder,
                                                 const Preference& preference) {
    return read_stored_value(folder, preference.identifier);
}

Result<void, std::string> write_stored_value(const std::filesystem::path& folder,
                                             std::string_view identifier, std::string_view value,
                                             std::string_view default_value) {
    // Each write reads the file, changes one value and rewrites it whole: two of them overlapping
    // in this process would lose one value. Other running copies are not coordinated.
    static std::mutex one_write_at_a_time;
    std::lock_guard lock(one_write_at_a_time);
    // Overwriting a file that does not read would lose every value the user may still repair.
    auto stored = TEMBRA_TRY(load_preferences_if_present(folder));
    // Writing the default erases the key. For example, writing "" to task_prefix, whose default is
    // "", removes the entry, and erasing an absent key changes nothing.
    if (value == default_value) {
        stored.global.erase(std::string(identifier));
    } else {
        // Replaces a stored value or adds a new one.
        stored.global.insert_or_assign(std::string(identifier), std::string(value));
    }
    // If emitting fails, this returns before the file is touched.
    auto text = TEMBRA_TRY(emit_stored_preferences(stored.global));
    return write_file(preferences_file(folder), text);
}

Result<void, std::string> write_file(const std::filesystem::path& path, std::string_view text) {
    // Replacing atomically means a failed write keeps the old file intact.
    return core::write_file_atomically(path, text);
}

}  // namespace tembra::preferences
