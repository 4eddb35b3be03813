// The update command through the dispatcher, against an HTTPS server on loopback and a headless
// platform whose dialogs answer from a script.

#include <stdlib.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tembra/app/invoke_handler.hpp"
#include "tembra/shell/headless_app_handle.hpp"
#include "update_fixture.hpp"

namespace tembra::app {
namespace {

using namespace std::chrono_literals;
namespace fixture = updater::testing;

// The update tasks end with the tests, as they end with the application, while the TLS library
// that their transfers used can still release their per-thread state.
class FinishAsyncCommands : public testing::Environment {
public:
    // Runs once, after every test in the binary has finished, not after each test.
    void TearDown() override { finish_async_commands(); }
};
// Google Test takes ownership of the environment. The static initialiser registers it before any
// test runs.
[[maybe_unused]] testing::Environment* const finish_at_the_end =
    testing::AddGlobalTestEnvironment(new FinishAsyncCommands);
using shell::DialogAnswer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// A relative path on the fixture server. It serves as the endpoint in make_handle, and offer and
// each case replace its content.
constexpr const char* MANIFEST_PATH = "tembra/updates/latest.json";
// 2 + 600 × 1024 = 614,402 bytes. It is the served package, the final progress total checked in
// expect_progress and the expected content of the launched file.
const std::string PACKAGE = std::string("MZ") + std::string(600 * 1024, 'p');

using Reply = Result<shell::Json, std::string>;

class InstallUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        // Points temporary files at the fixture folder so the test can check that folder
        // afterwards. TearDown unsets the variable rather than restoring an earlier value.
        setenv("TMPDIR", m_temporary.path().c_str(), 1);
        m_handle = make_handle({m_server.url(MANIFEST_PATH)});
    }
    void TearDown() override { unsetenv("TMPDIR"); }

    // Version 0.4.0, so a served 0.5.0 counts as newer and a served 0.4.0 does not. An empty
    // endpoint list reaches the no-endpoints case at the end of the rejection test.
    std::shared_ptr<shell::HeadlessAppHandle> make_handle(std::vector<std::string> endpoints) {
        shell::AppDescription app;
        app.product_name = "Tembra";
        app.version = "0.4.0";
        app.updater = {std::move(endpoints), m_signer.public_key(), m_server.authority()};
        return std::make_shared<shell::HeadlessAppHandle>(app, std::nullopt);
    }

    // Serves a release 0.5.0 of the package; the signature is over `signed_content`.
    void offer(const std::string& signed_content) {
        m_server.serve("tembra-0.5.0.exe", PACKAGE);
        m_server.serve(MANIFEST_PATH, R"({"version": "v0.5.0", "platforms": {"windows-x86_64": {
            "url": ")" + m_server.url("tembra-0.5.0.exe") +
                                          R"(", "signature": ")" + m_signer.sign(signed_content) +
                                          R"("}}})");
    }

    // Sends the command and waits for its reply, or for the process to "end" when none comes.
    std::optional<Reply> invoke(const std::shared_ptr<shell::HeadlessAppHandle>& handle) {
        // Shared with the responder, which can outlive this call: when invoke gives up after an
        // exit, a late answer still has a live promise to set.
        auto reply = std::make_shared<std::promise<Reply>>();
        auto replied = reply->get_future();
        shell::CommandRequest request;
        request.name = "install_update";
        request.handle = handle;
        request.window_label = "main";
        request.responder =
            shell::Responder([reply](Reply answer) { reply->set_value(std::move(answer)); });
        EXPECT_TRUE(invoke_handler(request));
        // Polls in 10 ms steps for up to 30 s, about 3,000 rounds. A completed install ends with
        // an exit instead of a reply, so both are watched.
        for (auto waited = 0ms; waited < 30s; waited += 10ms) {
            if (replied.wait_for(10ms) == std::future_status::ready)
                return replied.get();
            // Once an exit is recorded, the reply gets 100 ms more. nullopt means the process
            // ended without answering.
            if (!handle->record().exits.empty())
                return replied.wait_for(100ms) == std::future_status::ready
                           ? std::optional<Reply>(replied.get())
                           : std::nullopt;
        }
        ADD_FAILURE() << "no reply and no exit";
        return std::nullopt;
    }

    std::vector<std::string> package_requests() const {
        std::vector<std::string> found;
        for (const std::string& line : m_server.requests())
            if (line.starts_with("/tembra-0.5.0.exe"))
                found.push_back(line);
        return found;
    }

    fixture::HttpsServer m_server;
    fixture::Signer m_signer;
    fixture::TempFolder m_temporary;
    std::shared_ptr<shell::HeadlessAppHandle> m_handle;
};

// Splits on '\n'. For "a\nb\n" this gives {"a","b"} and leaves start at 4, equal to the size. Text
// without a final newline fails the check below.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "an unfinished line";
    return lines;
}

// "downloaded N from Some(L)" / "... from None" lines with a growing total, then the end line.
void expect_progress(const std::vector<std::string>& lines, const std::string& expected_suffix) {
    // At least one progress line, plus the end line.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), "download finished");
    std::uint64_t previous = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::string& line = lines[i];
        ASSERT_THAT(line, StartsWith("downloaded "));
        const std::size_t from = line.find(" from ");
        ASSERT_NE(from, std::string::npos) << line;
        // 11 is the length of "downloaded ". In "downloaded 4096 from Some(614402)", from is 15,
        // so substr(11, 4) is "4096" and from + 6 begins "Some(614402)".
        const std::uint64_t total = std::stoull(line.substr(11, from - 11));
        EXPECT_GT(total, previous) << line;
        previous = total;
        EXPECT_EQ(line.substr(from + 6), expected_suffix) << line;
    }
    // The last total has to be the whole package, not just some growing count.
    EXPECT_EQ(previous, PACKAGE.size());
}

TEST_F(InstallUpdate, SaysSoWhenThereIsNoNewerRelease) {
    // The same body served once with 200 and once with 204. Both must end in the info dialog and a
    // null reply.
    const std::pair<const char*, int> cases[] = {{"same version", 200}, {"no content", 204}};
    for (const auto& [name, status] : cases) {
        SCOPED_TRACE(name);
        m_handle = make_handle({m_server.url(MANIFEST_PATH)});
        m_server.serve(MANIFEST_PATH, R"({"version": "0.4.0", "platforms": {}})");
        m_server.answer_status(MANIFEST_PATH, status);
        const auto reply = invoke(m_handle);
        ASSERT_TRUE(reply && reply->ok());
        EXPECT_TRUE(reply->value().is_null());
        const auto dialogs = m_handle->record().dialogs;
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].title, "No updates available");
        EXPECT_EQ(dialogs[0].message, "Latest version installed");
        EXPECT_EQ(dialogs[0].kind, shell::DialogKind::Info);
        EXPECT_EQ(dialogs[0].second_button, std::nullopt);
    }
}

TEST_F(InstallUpdate, RejectsWithTheClientsMessageWithoutAnyDialog) {
    struct Case {
        const char* name;
        std::string manifest;  // empty: the endpoint answers 404
        std::string error;
    };
    const Case cases[] = {
        {"no manifest", "", "Could not fetch a valid release JSON from the remote"},
        {"newer without the platform key",
         R"({"version": "0.5.0", "platforms": {"linux-x86_64": {"url": "https://a/b", "signature": "s"}}})",
         "the platform `windows-x86_64` was not found on the response `platforms` object"},
        {"bad pub_date",
         R"({"version": "0.5.0", "pub_date": "yesterday", "url": "https://a/b", "signature": "s"})",
         "invalid value for `pub_date`: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_handle = make_handle({m_server.url(MANIFEST_PATH)});
        m_server.serve(MANIFEST_PATH, c.manifest);
        // An empty manifest stands for a 404 answer; every other case answers 200.
        m_server.answer_status(MANIFEST_PATH, c.manifest.empty() ? 404 : 200);
        const auto reply = invoke(m_handle);
        ASSERT_TRUE(reply.has_value());
        ASSERT_FALSE(reply->ok());
        EXPECT_THAT(reply->error(), StartsWith(c.error));
        EXPECT_THAT(m_handle->record().dialogs, IsEmpty());
    }

    // Built with no endpoints and outside the loop, so it never touches the server, and its
    // message must match exactly.
    const auto reply = invoke(make_handle({}));
    ASSERT_TRUE(reply && !reply->ok());
    EXPECT_EQ(reply->error(), "Updater does not have any endpoints set.");
}

TEST_F(InstallUpdate, DeclinedOfferRepliesNullAndDownloadsNothing) {
    offer(PACKAGE);
    // Both answers count as declining. Each round scripts one answer on the same handle, so the
    // dialogs accumulate in one record.
    for (const DialogAnswer answer : {DialogAnswer::SecondButton, DialogAnswer::Closed}) {
        m_handle->script_dialogs({answer});
        const auto reply = invoke(m_handle);
        ASSERT_TRUE(reply && reply->ok());
        EXPECT_TRUE(reply->value().is_null());
    }
    const auto dialogs = m_handle->record().dialogs;
    ASSERT_EQ(dialogs.size(), 2u);  // asked again: nothing is remembered
    for (const auto& dialog : dialogs) {
        EXPECT_EQ(dialog.title, "Update available");
        EXPECT_EQ(dialog.message, "Update available: 0.5.0");
        EXPECT_EQ(dialog.first_button, "Install");
        EXPECT_EQ(dialog.second_button, "Dismiss");
    }
    EXPECT_THAT(package_requests(), IsEmpty());
    EXPECT_THAT(m_handle->record().launches, IsEmpty());
}

TEST_F(InstallUpdate, AcceptedOfferPrintsProgressStartsTheInstallerAndEnds) {
    // Each round gets a fresh handle. The expected suffix is Some(614402) with a length and None
    // without one.
    for (const bool with_length : {true, false}) {
        SCOPED_TRACE(with_length ? "with Content-Length" : "without Content-Length");
        m_handle = make_handle({m_server.url(MANIFEST_PATH)});
        offer(PACKAGE);
        if (!with_length)
            m_server.omit_length("tembra-0.5.0.exe");
        m_handle->script_dialogs({DialogAnswer::FirstButton});

        ::testing::internal::CaptureStdout();
        const auto reply = invoke(m_handle);
        const std::string out = ::testing::internal::GetCapturedStdout();

        // An exit was recorded and no reply came, which is how invoke reports that the process
        // ended.
        EXPECT_FALSE(reply.has_value()) << "the process has ended: no reply";
        expect_progress(lines_of(out),
                        with_length ? "Some(" + std::to_string(PACKAGE.size()) + ")" : "None");
        const auto record = m_handle->record();
        ASSERT_EQ(record.launches.size(), 1u);
        // The expected name combines the product name set in make_handle with the offered version.
        EXPECT_EQ(record.launches[0].program.filename(), "Tembra-0.5.0-installer.exe");
        EXPECT_EQ(fixture::read_text(record.launches[0].program), PACKAGE);
        EXPECT_THAT(record.exits, ElementsAre(0));
    }
}

TEST_F(InstallUpdate, PackageThatDoesNotVerifyIsRejectedAfterTheDownload) {
    // The signature covers different bytes from the ones served. Verification therefore fails only
    // after the full download, and progress still reaches 614,402.
    offer(PACKAGE + "tampered");
    m_handle->script_dialogs({DialogAnswer::FirstButton});
    ::testing::internal::CaptureStdout();
    const auto reply = invoke(m_handle);
    const std::string out = ::testing::internal::GetCapturedStdout();

    ASSERT_TRUE(reply && !reply->ok());
    EXPECT_EQ(reply->error(), "the signature does not verify the downloaded content");
    expect_progress(lines_of(out), "Some(" + std::to_string(PACKAGE.size()) + ")");
    // Nothing may be left in TMPDIR once the package is rejected.
    EXPECT_THAT(m_temporary.entries(), IsEmpty());
    EXPECT_THAT(m_handle->record().launches, IsEmpty());
    EXPECT_THAT(m_handle->record().exits, IsEmpty());
}

// Two invocations on separate threads share one handle and one server.
TEST_F(InstallUpdate, TwoChecksAtOnceAreIndependent) {
    offer(PACKAGE);
    // One scripted answer for each of the two dialogs, so each check declines independently.
    m_handle->script_dialogs({DialogAnswer::SecondButton, DialogAnswer::SecondButton});
    auto first = std::async(std::launch::async, [&] { return invoke(m_handle); });
    auto second = std::async(std::launch::async, [&] { return invoke(m_handle); });
    for (auto* reply : {&first, &second}) {
        const auto answer = reply->get();
        ASSERT_TRUE(answer && answer->ok());
        EXPECT_TRUE(answer->value().is_null());
    }
    // Each check asked its own question; neither shared or suppressed the other's dialog.
    EXPECT_EQ(m_handle->record().dialogs.size(), 2u);
}

}  // namespace
}  // namespace tembra::app
