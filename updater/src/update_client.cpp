/*
 * Checks a list of remote endpoints for a newer release, then downloads the release package,
 * verifies it and launches it. create requires at least one endpoint, all of them https, and
 * records the program's arguments without its own path. check asks the endpoints in order until
 * one returns a usable manifest, offers it only if its version is strictly newer than the running
 * one, and takes either the platform's package or the top-level one. download streams the package
 * into a buffer while feeding a minisign verifier. download_and_install saves the verified package
 * to the temporary folder, starts the installer and exits the application.
 */
#include "tembra/updater/update_client.hpp"

#include <cstdlib>
#include <utility>

#include "http_client.hpp"
#include "tembra/core/own_process.hpp"
#include "tembra/updater/endpoint.hpp"
#include "tembra/updater/minisign.hpp"
#include "tembra/updater/release_manifest.hpp"
#include "url.hpp"

namespace tembra::updater {
namespace {

// check returns this message when no endpoint produced a manifest and no manifest error was kept
// from an earlier endpoint.
constexpr const char* NO_VALID_MANIFEST = "Could not fetch a valid release JSON from the remote";

// A Content-Length is only a hint: a larger claim is not reserved up front.
constexpr std::uint64_t MAX_RESERVATION = std::uint64_t{1} << 30;

// An empty ca_bundle in the description falls back to the compiled-in bundle. The user agent
// carries the updater's version.
HttpSettings http_settings(const shell::AppHandle& handle) {
    const std::string& configured = handle.description().updater.ca_bundle;
    return {"tembra-updater/" TEMBRA_UPDATER_VERSION,
            configured.empty() ? std::string(TEMBRA_UPDATER_CA_BUNDLE) : configured};
}

// On return, status is 0 when no response arrived and the HTTP code otherwise. check relies on
// that distinction to choose between moving to the next endpoint and stopping.
Result<std::string, std::string> fetch_manifest_body(const HttpSettings& http,
                                                     const std::string& url, long& status) {
    std::string body;
    auto head =
        http_get(http, url, "application/json",
                 {[&](const ResponseHead& h) {
                      status = h.status;
                      // Returning true lets the body stream into the chunk callback. For 204 or
                      // any non-2xx code the body is declined, but status still holds the code.
                      return h.status >= 200 && h.status <= 299 && h.status != 204;
                  },
                  [&](std::span<const std::uint8_t> chunk) {
                      body.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
                  }});
    if (!head) {
        // Once a successful response has begun, a broken body fails the check at once.
        status = head.error().response_received ? status : 0;
        return fail(std::move(head).error().message);
    }
    // The status from the completed head replaces the value the callback recorded.
    status = head.value().status;
    return body;
}

}  // namespace

// The key is matched against the manifest's platforms object; a target of windows and an arch of
// x86_64 give "windows-x86_64".
std::string platform_key() {
    return std::string(UPDATE_TARGET) + "-" + std::string(UPDATE_ARCH);
}

UpdateClient::UpdateClient(std::shared_ptr<shell::AppHandle> handle, ClientSettings settings,
                           std::vector<std::string> process_arguments)
    : m_handle(std::move(handle)),
      m_settings(std::move(settings)),
      m_process_arguments(std::move(process_arguments)) {}

// url_scheme returns an empty string for text that does not parse, so an unparsable endpoint is
// also refused as not https. The executable path only has to be determinable; its value is not
// kept.
Result<UpdateClient, std::string> UpdateClient::create(std::shared_ptr<shell::AppHandle> handle,
                                                       ClientSettings settings) {
    const auto& endpoints = handle->description().updater.endpoints;
    if (endpoints.empty())
        return fail("Updater does not have any endpoints set.");
    for (const std::string& endpoint : endpoints)
        if (url_scheme(endpoint) != "https")
            return fail("The updater endpoint \"" + endpoint + "\" must use the https protocol.");
    if (auto path = core::executable_path(); !path)
        return fail("could not determine the program's own path: " + path.error().message());
    // The installer gets the program's arguments, not its path.
    auto arguments = core::command_line();
    // The first element of the command line is the program itself, and the guard keeps an empty
    // list from being erased.
    if (!arguments.empty())
        arguments.erase(arguments.begin());
    return UpdateClient(std::move(handle), std::move(settings), std::move(arguments));
}

// A bad endpoint template ends the whole check through TEMBRA_TRY rather than skipping that
// endpoint.
Result<std::optional<Update>, std::string> UpdateClient::check() const {
    const shell::AppDescription& app = m_handle->description();
    const HttpSettings http = http_settings(*m_handle);
    std::optional<std::string> remembered;
    std::optional<ReleaseManifest> manifest;

    for (const std::string& endpoint : app.updater.endpoints) {
        auto url = TEMBRA_TRY(endpoint_url(endpoint, app.version));
        long status = 0;
        auto body = fetch_manifest_body(http, url, status);
        // A failed request that never got a response, such as a refused connection or a rejected
        // certificate, moves on to the next endpoint.
        if (!body && status == 0)
            continue;  // no response: try the next endpoint
        // Any received code outside 2xx, redirects included, also skips this endpoint without
        // recording an error.
        if (status < 200 || status > 299)
            continue;
        // 204 means "no update" and ends the check at once, even when later endpoints remain.
        if (status == 204)
            return std::optional<Update>();
        // A body that broke after a 2xx head is returned as the error; the loop does not fall back
        // to another endpoint.
        if (!body)
            return body.failure();
        auto read = read_release_manifest(body.value());
        if (!read) {
            // Text that is not JSON at all is fatal at once. Any other manifest error is kept and
            // the loop continues, so the last such error is the one reported.
            if (read.error().kind == ManifestError::Kind::NotJson)
                return fail(std::move(read).error().message);
            remembered = std::move(read).error().message;
            continue;
        }
        manifest = std::move(read).value();
        break;
    }
    // This is reached when every endpoint was skipped or returned an invalid manifest.
    if (!manifest)
        return fail(remembered.value_or(NO_VALID_MANIFEST));

    auto current = SemanticVersion::parse(app.version);
    if (!current)
        return fail("invalid running version `" + app.version + "`: " + current.error());
    // Only a strictly greater version is offered. Because build metadata breaks ties, 0.4.0+1 is
    // offered over 0.4.0, while 0.4.0-beta.1 is not. The comparison runs before the platform
    // lookup, so a same-version manifest without this platform's entry gives "no update" rather
    // than an error.
    if (!(manifest->version > current.value()))
        return std::optional<Update>();

    Update update;
    update.version = manifest->version.to_string();
    update.current_version = app.version;
    // When a platforms object exists, its entry for this platform wins over any top-level url.
    // Without one, the dereferences assume that the manifest reader accepted only manifests with
    // both a top-level url and a top-level signature.
    if (manifest->platforms) {
        const auto entry = manifest->platforms->find(platform_key());
        if (entry == manifest->platforms->end())
            return fail("the platform `" + platform_key() +
                        "` was not found on the response `platforms` object");
        update.download_url = entry->second.url;
        update.signature = entry->second.signature;
    } else {
        update.download_url = *manifest->url;
        update.signature = *manifest->signature;
    }
    update.notes = manifest->notes;
    update.pub_date = manifest->pub_date;
    update.raw_manifest = std::move(manifest->raw);
    return std::optional<Update>(std::move(update));
}

// on_chunk receives each chunk's size and the announced length, which may be absent. on_finished
// runs after the whole body has arrived but before the signature check, so a bad signature is
// reported after it.
Result<PackageBuffer, std::string> UpdateClient::download(
    const Update& update, const ChunkCallback& on_chunk,
    const DownloadFinished& on_finished) const {
    PackageBuffer package;
    MinisignVerifier verifier(m_handle->description().updater.public_key, update.signature);
    bool out_of_memory = false;
    std::optional<std::uint64_t> expected;
    long status = 0;
    auto head = http_get(http_settings(*m_handle), update.download_url, "application/octet-stream",
                         {[&](const ResponseHead& h) {
                              status = h.status;
                              expected = h.content_length;
                              if (status < 200 || status > 299)
                                  return false;
                              if (expected)
                                  (void)package.reserve(std::min(*expected, MAX_RESERVATION));
                              return true;
                          },
                          [&](std::span<const std::uint8_t> chunk) {
                              on_chunk(chunk.size(), expected);
                              verifier.update(chunk);
                              // The short-circuit stops appending after the first failed append.
                              // Progress and the verifier still see every remaining chunk.
                              out_of_memory = out_of_memory || !package.append(chunk);
                          }});
    if (!head)
        return fail(std::move(head).error().message);
    if (out_of_memory)
        return fail("not enough memory to hold the package");
    if (status < 200 || status > 299)
        return fail("`Download request failed with status: " + status_text(status) + "`");
    on_finished();

    // On a verification failure the error is returned and the buffered package is dropped.
    TEMBRA_TRY(verifier.verify(package.bytes()));
    return package;
}

// The installer is launched before the application is asked to exit with code 0; nothing is
// installed unless download and signature verification both succeed.
Result<void, std::string> UpdateClient::download_and_install(
    const Update& update, const ChunkCallback& on_chunk,
    const DownloadFinished& on_finished) const {
    auto package = TEMBRA_TRY(download(update, on_chunk, on_finished));

    std::error_code code;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(code);
    if (code)
        return fail("could not find the temporary folder: " + code.message());
    auto installer = TEMBRA_TRY(save_installer(
        package.bytes(), m_handle->description().product_name, update.version, temporary));

    InstallerOptions options{m_settings.install_mode, m_process_arguments,
                             m_settings.installer_arguments, std::nullopt};
    // When SYSTEMROOT is set, the Windows Installer command uses msiexec under its System32
    // folder; otherwise it uses the bare "msiexec.exe".
    if (const char* root = std::getenv("SYSTEMROOT"))
        options.system_root = root;
    const InstallerCommand command = installer_command(installer, options);
    m_handle->launch(command.program, command.arguments);
    m_handle->exit(0);
    return success;
}

}  // namespace tembra::updater
