#pragma once

// Turning a verified package into an installer on disk, and the installer's command line.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tembra/core/result.hpp"

namespace tembra::updater {

enum class PackageKind { Zip, Executable, WindowsInstaller };

enum class InstallerKind {
    Program,           // an ".exe" installer run directly
    WindowsInstaller,  // an ".msi" package run by msiexec
};

enum class InstallMode { BasicUi, Quiet, Passive };

struct Installer {
    InstallerKind kind;
    std::filesystem::path path;
};

struct InstallerCommand {
    std::filesystem::path program;
    std::vector<std::string> arguments;
};

// Recognises a package by its first bytes.
std::optional<PackageKind> recognise_package(std::span<const std::uint8_t> package);

// Writes the package into a new folder "<product>-<version>-updater-XXXXXX" of the temporary
// folder (extracting it when it is a ZIP archive) and returns the installer to start.
Result<Installer, std::string> save_installer(std::span<const std::uint8_t> package,
                                              std::string_view product_name,
                                              std::string_view version,
                                              const std::filesystem::path& temporary_folder);

struct InstallerOptions {
    InstallMode mode = InstallMode::Passive;
    std::vector<std::string> process_arguments;  // the program's own, without its path
    std::vector<std::string> extra_arguments;    // from the update settings
    std::optional<std::string> system_root;      // the SYSTEMROOT environment variable
};

InstallerCommand installer_command(const Installer& installer, const InstallerOptions& options);

// One argument as it stands inside LAUNCHAPPARGS="...".
std::string escape_launch_argument(std::string_view argument);

}  // namespace tembra::updater
