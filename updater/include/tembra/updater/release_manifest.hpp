#pragma once

// The release manifest that the update endpoint serves.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "tembra/core/result.hpp"
#include "tembra/updater/semantic_version.hpp"

namespace tembra::updater {

struct PlatformRelease {
    std::string url;
    std::string signature;  // base64 text of a minisign signature file
};

struct ReleaseManifest {
    SemanticVersion version;
    std::optional<std::string> notes;
    std::optional<std::string> pub_date;
    std::optional<std::map<std::string, PlatformRelease>> platforms;
    std::optional<std::string> url;        // used when `platforms` is absent
    std::optional<std::string> signature;  // used when `platforms` is absent
    nlohmann::json raw;
};

struct ManifestError {
    enum class Kind {
        NotJson,  // the body is not JSON at all
        Invalid,  // JSON that breaks the manifest's rules
    };
    Kind kind;
    std::string message;
};

// Reads a response body as a release manifest.
Result<ReleaseManifest, ManifestError> read_release_manifest(std::string_view body);

}  // namespace tembra::updater
