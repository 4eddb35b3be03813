/*
 * Stores a downloaded update package on disk and reports which installer to run from it. The kind
 * is chosen from the package's leading bytes, and an unrecognised package fails before anything is
 * created. Each call makes a new folder under the temporary folder. It then either writes the
 * package there as one .exe or .msi file, or unpacks it as a zip archive and picks an installer
 * from the unpacked files. Files are created exclusively, so nothing already on disk is
 * overwritten.
 */
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>

#include "tembra/core/message_quote.hpp"
#include "tembra/updater/installer.hpp"

namespace tembra::updater {
namespace {

namespace fs = std::filesystem;

bool starts_with(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> prefix) {
    // Checking the size first keeps std::equal from reading past a shorter input.
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

std::string system_message(const std::string& what, int error) {
    return what + ": " + std::error_code(error, std::generic_category()).message();
}

// mkdtemp makes the folder private to the user and never reuses an existing one.
Result<fs::path, std::string> create_update_folder(const fs::path& temporary_folder,
                                                   std::string_view product_name,
                                                   std::string_view version) {
    std::string name = (temporary_folder / (std::string(product_name) + "-" + std::string(version) +
                                            "-updater-XXXXXX"))
                           .string();
    // mkdtemp replaces the trailing XXXXXX inside the string's own buffer, so name holds the real
    // folder name afterwards.
    if (mkdtemp(name.data()) == nullptr)
        return fail(system_message("could not create the folder " + name, errno));
    return fs::path(name);
}

Result<void, std::string> write_new_file(const fs::path& path,
                                         std::span<const std::uint8_t> bytes) {
    // Fails rather than overwrite: O_EXCL refuses any path that already exists, symbolic links
    // included.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
    if (fd < 0)
        return fail(system_message("could not create " + path.string(), errno));
    std::size_t written = 0;
    while (written < bytes.size()) {
        // write may store fewer bytes than asked, so the loop goes on from where it stopped. A
        // call interrupted by a signal is retried.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return fail(system_message("could not write " + path.string(), error));
        }
        written += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0)
        return fail(system_message("could not write " + path.string(), errno));
    return success;
}

// An archive's entry name as a path inside the extraction folder; names that are absolute or
// climb out with ".." are refused. Both slashes separate, as they do on Windows.
Result<fs::path, std::string> entry_path(std::string_view name) {
    const auto refused = [&] {
        return fail("the archive entry " + core::quote_for_message(name) +
                    " points outside its folder");
    };
    // A colon is refused wherever it appears in the name.
    if (name.empty() || name.front() == '/' || name.front() == '\\' ||
        name.find(':') != std::string_view::npos)
        return refused();
    fs::path path;
    std::size_t start = 0;
    // Using <= also visits the piece after a final separator, which is empty and skipped. For
    // "a//./b/" the parts give the path a/b, while "a/../b" is refused even though it would stay
    // inside.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part == "..")
            return refused();
        if (!part.empty() && part != ".")
            path /= std::string(part);
        start = end + 1;
    }
    return path;
}

struct ArchiveDeleter {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryDeleter {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

Result<std::vector<std::uint8_t>, std::string> read_entry(zip_t* archive, zip_uint64_t index,
                                                          std::string_view name) {
    std::unique_ptr<zip_file_t, EntryDeleter> entry(zip_fopen_index(archive, index, 0));
    if (!entry)
        return fail("could not read the archive entry " + core::quote_for_message(name) + ": " +
                    zip_strerror(archive));
    std::vector<std::uint8_t> bytes;
    // Entries are read in 64 KiB chunks through a stack buffer, and the unique_ptr closes the
    // entry on every return.
    std::uint8_t buffer[64 * 1024];
    while (true) {
        const zip_int64_t n = zip_fread(entry.get(), buffer, sizeof buffer);
        if (n < 0)
            return fail("could not read the archive entry " + core::quote_for_message(name) + ": " +
                        zip_file_strerror(entry.get()));
        if (n == 0)
            return bytes;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
}

Result<void, std::string> extract_zip(std::span<const std::uint8_t> package,
                                      const fs::path& folder) {
    zip_error_t error;
    zip_error_init(&error);
    // The last argument 0 tells libzip not to free the buffer. The package bytes must therefore
    // stay alive while the archive is open, which they do for the length of this call.
    zip_source_t* source = zip_source_buffer_create(package.data(), package.size(), 0, &error);
    if (source == nullptr) {
        std::string message = zip_error_strerror(&error);
        zip_error_fini(&error);
        return fail("could not read the archive: " + message);
    }
    std::unique_ptr<zip_t, ArchiveDeleter> archive(
        zip_open_from_source(source, ZIP_RDONLY, &error));
    if (!archive) {
        // The archive did not take over the source, so it is freed here.
        zip_source_free(source);
        std::string message = zip_error_strerror(&error);
        zip_error_fini(&error);
        return fail("could not read the archive: " + message);
    }
    zip_error_fini(&error);

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    // Every name is checked before anything is written.
    std::vector<std::pair<fs::path, bool>> entries;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive.get(), i, 0);
        if (name == nullptr)
            return fail(std::string("could not read the archive: ") + zip_strerror(archive.get()));
        auto path = TEMBRA_TRY(entry_path(name));
        const std::string_view view(name);
        // entry_path refuses empty names, so back() always has a character to read. A trailing
        // separator marks a folder.
        entries.emplace_back(std::move(path), view.back() == '/' || view.back() == '\\');
    }

    for (zip_int64_t i = 0; i < count; ++i) {
        const auto& [relative, is_folder] = entries[i];
        const fs::path target = folder / relative;
        std::error_code code;
        // Folders that already exist are accepted. For a file, only its parent folder is made.
        fs::create_directories(is_folder ? target : target.parent_path(), code);
        if (code)
            return fail("could not create " + target.string() + ": " + code.message());
        // A name such as "./" gives an empty path, which is the folder itself and has nothing to
        // write.
        if (is_folder || relative.empty())
            continue;
        auto bytes = TEMBRA_TRY(read_entry(archive.get(), i, relative.string()));
        // Because files are created exclusively, two entries that name the same path, such as a/b
        // and a\b, make the second one fail.
        TEMBRA_TRY(write_new_file(target, bytes));
    }
    return success;
}

Result<Installer, std::string> find_installer(const fs::path& folder) {
    std::error_code code;
    // Only the top level of the folder is scanned, in the directory's unspecified order. The first
    // regular file ending in .exe or .msi wins, and the extension match is case-sensitive.
    for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
        const fs::path& path = it->path();
        if (!it->is_regular_file())
            continue;
        if (path.extension() == ".exe")
            return Installer{InstallerKind::Program, path};
        if (path.extension() == ".msi")
            return Installer{InstallerKind::WindowsInstaller, path};
    }
    if (code)
        return fail("could not list " + folder.string() + ": " + code.message());
    return fail("binary for the current target not found in the archive");
}

}  // namespace

std::optional<PackageKind> recognise_package(std::span<const std::uint8_t> package) {
    // The prefixes are tried in this order and the first match decides. An input shorter than a
    // prefix never matches it.
    if (starts_with(package, {0x50, 0x4B, 0x03, 0x04}) ||
        starts_with(package, {0x50, 0x4B, 0x05, 0x06}) ||
        starts_with(package, {0x50, 0x4B, 0x07, 0x08}) ||
        starts_with(package, {0x50, 0x4B, 0x30, 0x30, 0x50, 0x4B, 0x03, 0x04}))
        return PackageKind::Zip;
    if (starts_with(package, {0x4D, 0x5A}))
        return PackageKind::Executable;
    if (starts_with(package, {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1}))
        return PackageKind::WindowsInstaller;
    return std::nullopt;
}

Result<Installer, std::string> save_installer(std::span<const std::uint8_t> package,
                                              std::string_view product_name,
                                              std::string_view version,
                                              const fs::path& temporary_folder) {
    const auto kind = recognise_package(package);
    if (!kind)
        return fail("invalid updater binary format");
    auto folder = TEMBRA_TRY(create_update_folder(temporary_folder, product_name, version));

    if (*kind == PackageKind::Zip) {
        TEMBRA_TRY(extract_zip(package, folder));
        return find_installer(folder);
    }
    const bool program = *kind == PackageKind::Executable;
    // The file gets a fixed name built from the product and version, with the extension that
    // matches the kind found.
    const fs::path path = folder / (std::string(product_name) + "-" + std::string(version) +
                                    "-installer" + (program ? ".exe" : ".msi"));
    TEMBRA_TRY(write_new_file(path, package));
    return Installer{program ? InstallerKind::Program : InstallerKind::WindowsInstaller, path};
}

}  // namespace tembra::updater
