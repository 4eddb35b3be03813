#pragma once

// Semantic Versioning 2.0.0 versions, ordered by precedence with build metadata as a last
// tie-break (a version without build metadata ranks lowest).

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tembra/core/result.hpp"

namespace tembra::updater {

struct SemanticVersion {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::vector<std::string> pre_release;
    std::vector<std::string> build;

    // Strict parse of the whole text; no leading "v" is accepted here.
    static Result<SemanticVersion, std::string> parse(std::string_view text);

    // The canonical text: "1.2.3", "1.2.3-beta.1", "1.2.3+build.5".
    std::string to_string() const;

    friend std::strong_ordering operator<=>(const SemanticVersion& a, const SemanticVersion& b);
    friend bool operator==(const SemanticVersion& a, const SemanticVersion& b) {
        return (a <=> b) == std::strong_ordering::equal;
    }
};

}  // namespace tembra::updater
