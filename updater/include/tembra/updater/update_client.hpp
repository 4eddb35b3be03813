#pragma once

// The update client: asks the update endpoints for the release manifest, downloads a newer
// release's package, verifies its minisign signature and hands it to its installer.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tembra/core/result.hpp"
#include "tembra/shell/app_handle.hpp"
#include "tembra/updater/installer.hpp"
#include "tembra/updater/package_buffer.hpp"

namespace tembra::updater {

// The platform key of the release manifest's `platforms` object.
std::string platform_key();

// The client's own settings; the defaults are what start-up registers.
struct ClientSettings {
    InstallMode install_mode = InstallMode::Passive;
    std::vector<std::string> installer_arguments;
};

struct Update {
    std::string version;  // canonical, without a leading "v"
    std::string current_version;
    std::string download_url;
    std::string signature;
    std::optional<std::string> notes;
    std::optional<std::string> pub_date;
    nlohmann::json raw_manifest;
};

using ChunkCallback =
    std::function<void(std::size_t length, std::optional<std::uint64_t> expected)>;
using DownloadFinished = std::function<void()>;

class UpdateClient {
public:
    // Fails when no endpoint is configured, an endpoint is not https, or the program's own path
    // cannot be determined.
    static Result<UpdateClient, std::string> create(std::shared_ptr<shell::AppHandle> handle,
                                                    ClientSettings settings = {});

    // A newer release, none (std::nullopt), or the reason the check failed.
    Result<std::optional<Update>, std::string> check() const;

    // Downloads the package into memory and verifies it; nothing touches the disk.
    Result<PackageBuffer, std::string> download(const Update& update, const ChunkCallback& on_chunk,
                                                const DownloadFinished& on_finished) const;

    // Downloads, verifies and saves the package, starts its installer and ends the process. It
    // returns only with the error that stopped it (or when the handle's exit returns, in tests).
    Result<void, std::string> download_and_install(const Update& update,
                                                   const ChunkCallback& on_chunk,
                                                   const DownloadFinished& on_finished) const;

private:
    UpdateClient(std::shared_ptr<shell::AppHandle> handle, ClientSettings settings,
                 std::vector<std::string> process_arguments);

    std::shared_ptr<shell::AppHandle> m_handle;
    ClientSettings m_settings;
    std::vector<std::string> m_process_arguments;
};

}  // namespace tembra::updater
