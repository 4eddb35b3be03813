/*
 * Tests endpoint_url's filling of {{target}}, {{arch}} and {{current_version}}, both literal and
 * percent-encoded, and its failure with the parser's message when the filled text is not a URL.
 */
#include "tembra/updater/endpoint.hpp"

#include <gtest/gtest.h>

namespace tembra::updater {
namespace {

TEST(EndpointUrl, FillsBothFormsOfEveryPlaceholder) {
    struct Case {
        const char* endpoint;
        const char* version;
        const char* expected;
    };
    // The rows show that every occurrence is replaced and that the version is percent-encoded when
    // inserted, so "+" becomes %2B and a tab becomes %09. The target and arch placeholders fill in
    // as windows and x86_64.
    const Case cases[] = {
        {"https://example.org/tembra/updates/latest.json", "0.4.0",
         "https://example.org/tembra/updates/latest.json"},
        {"https://example.org/{{target}}/{{arch}}/{{current_version}}", "0.4.0",
         "https://example.org/windows/x86_64/0.4.0"},
        {"https://example.org/%7B%7Btarget%7D%7D-%7B%7Barch%7D%7D?v=%7B%7Bcurrent_version%7D%7D",
         "0.4.0", "https://example.org/windows-x86_64?v=0.4.0"},
        {"https://example.org/u?v={{current_version}}&again={{current_version}}", "0.4.0+1",
         "https://example.org/u?v=0.4.0%2B1&again=0.4.0%2B1"},
        {"https://example.org/{{current_version}}", "1.0\t", "https://example.org/1.0%09"},
    };
    for (const Case& c : cases) {
        auto url = endpoint_url(c.endpoint, c.version);
        ASSERT_TRUE(url.ok()) << c.endpoint << ": " << url.error();
        EXPECT_EQ(url.value(), c.expected);
    }
}

TEST(EndpointUrl, FailsWithTheParsersMessageWhenTheResultIsNoUrl) {
    // An empty string, text without a scheme, and a host containing a blank must all fail with a
    // non-empty message.
    for (const char* endpoint : {"", "no scheme at all", "https://exa mple.org/latest.json"}) {
        auto url = endpoint_url(endpoint, "0.4.0");
        ASSERT_FALSE(url.ok()) << endpoint;
        EXPECT_FALSE(url.error().empty());
    }
}

}  // namespace
}  // namespace tembra::updater
