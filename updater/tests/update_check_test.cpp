/*
 * Runs UpdateClient::create and check end to end against the loopback HTTPS server, trusting the
 * test authority through the app's ca_bundle. Each case serves a body or a status side file,
 * builds a fresh client for a running version of 0.4.0, and expects one of three results: no
 * update, an offered version, or an error. The expected platform key is windows-x86_64.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tembra/shell/headless_app_handle.hpp"
#include "tembra/updater/update_client.hpp"
#include "update_fixture.hpp"

namespace tembra::updater {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr const char* MANIFEST_PATH = "tembra/updates/latest.json";
// This must match the client's message exactly, because the tests compare errors for equality.
constexpr const char* NO_VALID_MANIFEST = "Could not fetch a valid release JSON from the remote";

class UpdateCheck : public ::testing::Test {
protected:
    // An empty ca_bundle makes the client fall back to its compiled-in authority bundle.
    std::shared_ptr<shell::HeadlessAppHandle> handle(std::vector<std::string> endpoints,
                                                     std::string ca_bundle) const {
        shell::AppDescription app;
        app.product_name = "Tembra";
        app.version = "0.4.0";
        app.updater = {std::move(endpoints), "", std::move(ca_bundle)};
        return std::make_shared<shell::HeadlessAppHandle>(app, std::nullopt);
    }

    // TEMBRA_TRY passes create's error through as the result, so a creation failure looks like a
    // check failure to the caller.
    Result<std::optional<Update>, std::string> check(std::vector<std::string> endpoints) const {
        auto client =
            TEMBRA_TRY(UpdateClient::create(handle(std::move(endpoints), m_server.authority())));
        return client.check();
    }

    Result<std::optional<Update>, std::string> check() const {
        return check({m_server.url(MANIFEST_PATH)});
    }

    testing::HttpsServer m_server;
};

// A manifest with a package entry for the platform and one for another.
std::string manifest(const std::string& members) {
    // check never verifies signatures, so the signature text here only has to be present.
    return R"({)" + members + R"(, "notes": "n", "platforms": {
        "windows-x86_64": {"url": "https://127.0.0.1/p.exe", "signature": "c2ln"},
        "linux-x86_64": {"url": "https://127.0.0.1/p.AppImage", "signature": "c2ln"}}})";
}

TEST_F(UpdateCheck, ReadsTheReleaseManifestAsTheRulesSay) {
    enum class Outcome { NoUpdate, Offered, Rejected };
    struct Case {
        const char* name;
        std::string body;
        Outcome outcome;
        std::string detail;  // the offered version, or the rejection's beginning
    };
    // These rows fix the manifest rules through check: leading v characters are stripped; "name"
    // stands in for "version", but having both counts as a duplicate; duplicate members are
    // refused at every level; the platform entry must exist only when the version is newer; and
    // malformed JSON or an empty body returns the parser's error.
    const Case cases[] = {
        {"same version", manifest(R"("version": "0.4.0")"), Outcome::NoUpdate, ""},
        {"same version without a platform entry",
         R"({"version": "0.4.0", "platforms": {"linux-x86_64": {"url": "https://a/b", "signature": "s"}}})",
         Outcome::NoUpdate, ""},
        {"pre-release of the running version", manifest(R"("version": "0.4.0-beta.1")"),
         Outcome::NoUpdate, ""},
        {"older", manifest(R"("version": "0.3.9")"), Outcome::NoUpdate, ""},
        {"build metadata breaks the tie", manifest(R"("version": "0.4.0+1")"), Outcome::Offered,
         "0.4.0+1"},
        {"leading v", manifest(R"("version": "v0.5.0")"), Outcome::Offered, "0.5.0"},
        {"every leading v", manifest(R"("version": "vv0.5.0")"), Outcome::Offered, "0.5.0"},
        {"name in place of version", manifest(R"("name": "0.5.0")"), Outcome::Offered, "0.5.0"},
        {"name and version", manifest(R"("version": "0.5.0", "name": "0.5.0")"), Outcome::Rejected,
         "duplicate field `version`"},
        {"a member twice", manifest(R"("version": "0.5.0", "pub_date": null, "pub_date": null)"),
         Outcome::Rejected, "duplicate field \"pub_date\""},
        {"a platform member twice",
         R"({"version": "0.5.0", "platforms": {"windows-x86_64": {"url": "https://a/b", "url": "https://a/c", "signature": "s"}}})",
         Outcome::Rejected, "duplicate field \"url\""},
        {"newer without the platform key",
         R"({"version": "0.5.0", "platforms": {"linux-x86_64": {"url": "https://a/b", "signature": "s"}}})",
         Outcome::Rejected,
         "the platform `windows-x86_64` was not found on the response `platforms` object"},
        {"top-level url and signature",
         R"({"version": "0.5.0", "url": "https://127.0.0.1/p.msi", "signature": "c2ln"})",
         Outcome::Offered, "0.5.0"},
        {"no platforms and no url", R"({"version": "0.5.0", "signature": "c2ln"})",
         Outcome::Rejected, "the `url` field was not set on the updater response"},
        {"null platforms and no signature",
         R"({"version": "0.5.0", "platforms": null, "url": "https://a/b"})", Outcome::Rejected,
         "the `signature` field was not set on the updater response"},
        {"a url that is not absolute",
         R"({"version": "0.5.0", "url": "/p.msi", "signature": "c2ln"})", Outcome::Rejected,
         "invalid value for `url`: "},
        {"valid pub_date",
         manifest(R"("version": "0.5.0", "pub_date": "2026-03-01T10:00:00+01:00")"),
         Outcome::Offered, "0.5.0"},
        {"bad pub_date", manifest(R"("version": "0.5.0", "pub_date": "2026-02-30T10:00:00Z")"),
         Outcome::Rejected, "invalid value for `pub_date`: "},
        {"pub_date of another type", manifest(R"("version": "0.5.0", "pub_date": 5)"),
         Outcome::Rejected, "invalid type for `pub_date`"},
        {"version that is not semantic", manifest(R"("version": "0.5")"), Outcome::Rejected,
         "invalid value for `version`: "},
        {"no version", manifest(R"("notes2": "x")"), Outcome::Rejected, "missing field `version`"},
        {"not an object", "[1, 2]", Outcome::Rejected, "invalid type: "},
        {"not JSON", "<html>oops</html>", Outcome::Rejected, "[json.exception.parse_error"},
        {"empty body", "", Outcome::Rejected, "[json.exception.parse_error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case overwrites the same path; no status side file is written here, so the server
        // answers with a success status.
        m_server.serve(MANIFEST_PATH, c.body);
        const auto result = check();
        switch (c.outcome) {
            case Outcome::NoUpdate:
                ASSERT_TRUE(result.ok()) << result.error();
                // The offered version is printed only to explain an unexpected offer.
                EXPECT_FALSE(result.value().has_value()) << result.value()->version;
                break;
            case Outcome::Offered:
                ASSERT_TRUE(result.ok()) << result.error();
                ASSERT_TRUE(result.value().has_value());
                EXPECT_EQ(result.value()->version, c.detail);
                EXPECT_EQ(result.value()->current_version, "0.4.0");
                break;
            case Outcome::Rejected:
                ASSERT_FALSE(result.ok());
                EXPECT_THAT(result.error(), StartsWith(c.detail));
                break;
        }
    }
}

TEST_F(UpdateCheck, TakesThePackageOfThePlatformOrTheTopLevel) {
    // When a platforms object is present, its entry overrides the top-level url.
    m_server.serve(MANIFEST_PATH,
                   manifest(R"("version": "0.5.0", "url": "https://127.0.0.1/top")"));
    auto update = check();
    ASSERT_TRUE(update.ok() && update.value()) << (update.ok() ? "none" : update.error());
    EXPECT_EQ(update.value()->download_url, "https://127.0.0.1/p.exe");
    EXPECT_EQ(update.value()->notes, "n");

    m_server.serve(MANIFEST_PATH,
                   R"({"version": "0.5.0", "url": "https://127.0.0.1/top", "signature": "c2ln"})");
    update = check();
    ASSERT_TRUE(update.ok() && update.value());
    EXPECT_EQ(update.value()->download_url, "https://127.0.0.1/top");
    EXPECT_EQ(update.value()->signature, "c2ln");
}

// 204 ends the check with no update. 404, 500 and 301 each skip the only endpoint without leaving
// an error behind, so the default message is reported.
TEST_F(UpdateCheck, AnswersStatusesOutsideSuccessAndNoContent) {
    m_server.answer_status(MANIFEST_PATH, 204);
    auto result = check();
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_FALSE(result.value().has_value());

    for (const int status : {404, 500, 301}) {
        m_server.serve(MANIFEST_PATH, manifest(R"("version": "0.5.0")"));
        // The status side file stays in place across iterations, and each call rewrites it.
        m_server.answer_status(MANIFEST_PATH, status);
        result = check();
        ASSERT_FALSE(result.ok()) << status;
        EXPECT_EQ(result.error(), NO_VALID_MANIFEST);
    }
}

TEST_F(UpdateCheck, GoesThroughTheEndpointsInOrder) {
    m_server.serve("valid.json", manifest(R"("version": "0.5.0")"));
    m_server.serve("invalid.json", R"({"version": "x"})");
    m_server.serve("other-invalid.json", R"({})");
    m_server.answer_status("missing.json", 404);
    // Nothing listens on loopback port 1, so the connection fails with no response and the
    // endpoint is skipped.
    const std::string unreachable = "https://127.0.0.1:1/latest.json";

    // The unreachable endpoint and the 404 are skipped, the invalid manifest's error is kept, and
    // the valid manifest ends the loop before the fifth endpoint is asked.
    auto result = check({unreachable, m_server.url("missing.json"), m_server.url("invalid.json"),
                         m_server.url("valid.json"), m_server.url("never-asked.json")});
    ASSERT_TRUE(result.ok() && result.value()) << (result.ok() ? "none" : result.error());
    EXPECT_EQ(result.value()->version, "0.5.0");

    // The last invalid manifest's error is the one reported.
    result = check({m_server.url("invalid.json"), m_server.url("other-invalid.json"),
                    m_server.url("missing.json")});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "missing field `version`");

    // The request log covers both checks; the path is the text before the first tab.
    std::vector<std::string> paths;
    for (const std::string& line : m_server.requests())
        paths.push_back(line.substr(0, line.find('\t')));
    EXPECT_THAT(paths, ::testing::Not(::testing::Contains("/never-asked.json")));
}

TEST_F(UpdateCheck, SendsTheFilledEndpointWithItsHeaders) {
    m_server.serve("windows/x86_64/latest.json", manifest(R"("version": "0.4.0")"));
    // The placeholders are filled in both their literal and percent-encoded forms before the
    // request is sent.
    ASSERT_TRUE(
        check({m_server.url("{{target}}/%7B%7Barch%7D%7D/latest.json?v={{current_version}}")})
            .ok());
    const auto requests = m_server.requests();
    // The log line shows the Accept header and the updater's user-agent prefix. A single request
    // is expected because the manifest's version equals the running one.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_THAT(
        requests[0],
        StartsWith("/windows/x86_64/latest.json?v=0.4.0\tapplication/json\ttembra-updater/"));
}

TEST_F(UpdateCheck, RefusesAServerTheTrustedAuthoritiesDidNotCertify) {
    m_server.serve(MANIFEST_PATH, manifest(R"("version": "0.5.0")"));
    // The system's authorities do not know the test authority.
    auto client = UpdateClient::create(handle({m_server.url(MANIFEST_PATH)}, ""));
    ASSERT_TRUE(client.ok());
    const auto result = client.value().check();
    // The failed handshake counts as "no response", so the only endpoint is skipped and the
    // default message follows. The empty request log shows that no HTTP request got through.
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), NO_VALID_MANIFEST);
    EXPECT_TRUE(m_server.requests().empty());
}

TEST_F(UpdateCheck, CreatingTheClientNeedsHttpsEndpoints) {
    // An empty endpoint list is refused before any network use.
    auto client = UpdateClient::create(handle({}, ""));
    ASSERT_FALSE(client.ok());
    EXPECT_EQ(client.error(), "Updater does not have any endpoints set.");

    // A plain http endpoint is refused by create itself, so check is never reached.
    client = UpdateClient::create(handle({"http://127.0.0.1/latest.json"}, ""));
    ASSERT_FALSE(client.ok());
    EXPECT_THAT(client.error(), HasSubstr("must use the https protocol"));
}

}  // namespace
}  // namespace tembra::updater
