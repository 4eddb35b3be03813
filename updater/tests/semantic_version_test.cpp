/*
 * Tests SemanticVersion's parsing, its ordering by precedence and then by build metadata, and
 * to_string's round trip.
 */
#include "tembra/updater/semantic_version.hpp"

#include <gtest/gtest.h>

namespace tembra::updater {
namespace {

// A parse failure is recorded without aborting, and a default version is returned so the
// comparisons can continue.
SemanticVersion version(const char* text) {
    auto parsed = SemanticVersion::parse(text);
    EXPECT_TRUE(parsed.ok()) << text << ": " << (parsed.ok() ? "" : parsed.error());
    return parsed.ok() ? parsed.value() : SemanticVersion{};
}

// Each row is strictly below the next: the precedence examples of Semantic Versioning 2.0.0 plus
// the build-metadata tie-break.
TEST(SemanticVersion, OrdersByPrecedenceThenBuildMetadata) {
    // In the build metadata, numeric identifiers compare numerically (+2 < +10) and sort before
    // alphanumeric ones (+10 < +a), and a shorter identifier list sorts first (+a < +a.1). The
    // last row shows that the major part accepts the largest 64-bit unsigned value.
    const char* ascending[] = {
        "0.3.9",         "0.4.0-alpha",
        "0.4.0-alpha.1", "0.4.0-alpha.beta",
        "0.4.0-beta",    "0.4.0-beta.2",
        "0.4.0-beta.11", "0.4.0-rc.1",
        "0.4.0",         "0.4.0+1",
        "0.4.0+2",       "0.4.0+10",
        "0.4.0+a",       "0.4.0+a.1",
        "0.4.1",         "0.10.0",
        "1.0.0",         "18446744073709551615.0.0",
    };
    // Each adjacent pair is checked with both < and >, so neither operator can pass on its own
    // while the other is wrong.
    for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
        EXPECT_LT(version(ascending[i]), version(ascending[i + 1]))
            << ascending[i] << " < " << ascending[i + 1];
        EXPECT_GT(version(ascending[i + 1]), version(ascending[i]));
    }
    EXPECT_EQ(version("1.2.3-rc.1+b"), version("1.2.3-rc.1+b"));
}

TEST(SemanticVersion, WritesTheCanonicalText) {
    for (const char* text : {"0.5.0", "1.2.3-beta.1", "0.4.0+1", "1.0.0-rc.1+build.007"})
        EXPECT_EQ(version(text).to_string(), text);
}

TEST(SemanticVersion, RefusesTextThatIsNotAVersion) {
    // Refused forms include missing or extra parts, a leading v, leading zeros in numeric parts
    // and in numeric pre-release identifiers, empty identifiers, characters other than letters,
    // digits and hyphens, surrounding blanks, and a major part one past the 64-bit maximum.
    for (const char* text : {"", "1", "1.2", "1.2.3.4", "v1.2.3", "01.2.3", "1.02.3", "1.2.3-",
                             "1.2.3-01", "1.2.3-a..b", "1.2.3+", "1.2.3+a_b", "1.2.3-a$", "a.b.c",
                             "1.2.-3", " 1.2.3", "18446744073709551616.0.0"})
        EXPECT_FALSE(SemanticVersion::parse(text).ok()) << '"' << text << '"';
}

}  // namespace
}  // namespace tembra::updater
