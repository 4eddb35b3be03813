/*
 * Gives tests a disposable folder under the system temporary folder, plus helpers that write and
 * read whole files. The folder name joins two random numbers. The destructor first gives the owner
 * back full rights, so remove_all can clear entries that a test locked.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace tembra::core::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        m_path = std::filesystem::temp_directory_path() /
                 ("tembra-core-" + std::to_string(random()) + std::to_string(random()));
        // create_directories throws on failure, so a test whose folder cannot be made ends there.
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        // Errors are collected rather than thrown, so the destructor never throws.
        std::error_code ignored;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline void write_text(const std::filesystem::path& file, std::string_view text) {
    // The default output mode truncates, so the text replaces any earlier content of the file.
    std::ofstream out(file, std::ios::binary);
    out << text;
}

inline std::string read_text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened yields the empty text.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace tembra::core::testing
