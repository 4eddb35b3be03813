#pragma once

// One CSV file per period in the workspace folder: rewrite, create, read. The folder is one that
// exists (the command made sure of it); these functions never create it.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tembra/core/result.hpp"
#include "tembra/core/task_entry.hpp"

namespace tembra::core {

// Why a period file operation failed. Writing commands pass the text on in their rejection, after
// the period's name: the text itself names neither the period nor its file.
class PeriodFileError {
public:
    enum class Kind {
        RefusedName,  // the period name would reach outside the workspace folder
        FileSystem,   // opening, reading or writing the file
        NameTooLong,  // the file system allows no file of that name
        Format,       // the file's text is not a valid period
    };

    static PeriodFileError refused_name() {
        return PeriodFileError{Kind::RefusedName,
                               "a period name may not hold \"/\", \"\\\", \":\" or NUL"};
    }
    static PeriodFileError file_system(std::string message) {
        return PeriodFileError{Kind::FileSystem, std::move(message)};
    }
    static PeriodFileError name_too_long(std::string message) {
        return PeriodFileError{Kind::NameTooLong, std::move(message)};
    }
    static PeriodFileError format(std::string message) {
        return PeriodFileError{Kind::Format, std::move(message)};
    }

    Kind kind() const { return m_kind; }
    const std::string& message() const { return m_message; }

private:
    PeriodFileError(Kind kind, std::string message) : m_kind(kind), m_message(std::move(message)) {}

    Kind m_kind;
    std::string m_message;
};

// A name holding "/", "\", ":" or NUL could name a file outside the workspace folder.
bool is_refused_period_name(std::string_view name);

// Rewrites the period's file from the entries, ordered by index (stably). The new text replaces
// the old file only once it is completely on disk, and never replaces a file that does not read
// as a period (Format): its rows stay where the user can mend them. More than 65,536 entries,
// which could not all read back with an index of their own, are refused (Format).
Result<void, PeriodFileError> write_entries(const std::filesystem::path& folder,
                                            std::string_view period_name,
                                            std::vector<TaskEntry> entries);

// Makes an empty file for a new period; an existing file or folder of that name is left alone.
Result<void, PeriodFileError> create_period_file(const std::filesystem::path& folder,
                                                 std::string_view period_name);

// Reads the period's file; the n-th data row becomes the entry with index n. Only a regular file
// is read: a pipe, socket or device in its place fails at once.
Result<std::vector<TaskEntry>, PeriodFileError> read_entries(const std::filesystem::path& folder,
                                                             std::string_view period_name);

}  // namespace tembra::core
