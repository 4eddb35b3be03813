/*
 * Tests that UpdateClient downloads an offered package from a local HTTPS test server, checks its
 * signature against the test signer's public key, saves it under a per-test temporary folder and
 * launches it through a headless app handle. The fixture serves the package, builds an Update from
 * 0.4.0 to 0.5.0, and records every progress chunk and finish call in Progress. Tests then inspect
 * the temporary folder and the handle's record of launches and exits. Tests that loop over cases
 * reset the progress themselves, and some also reset the folder and the handle, because the
 * framework runs SetUp only once per test.
 */
#include <stdlib.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tembra/shell/headless_app_handle.hpp"
#include "tembra/updater/update_client.hpp"
#include "update_fixture.hpp"

namespace tembra::updater {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// The package is served under the bare name "package", so the client can tell these two contents
// apart only by their bytes: a plain program is launched directly, a Windows Installer package
// through msiexec.
const std::string EXE = "MZ\x90\x00 an installer program";
const std::string MSI = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + " a package";

// chunks keeps, per progress call, the chunk length and the expected total if known; finished
// counts finish calls. total() sums the lengths, so chunks of 1024 and 17 bytes give 1041.
struct Progress {
    std::vector<std::pair<std::size_t, std::optional<std::uint64_t>>> chunks;
    int finished = 0;

    std::uint64_t total() const {
        std::uint64_t sum = 0;
        for (const auto& chunk : chunks)
            sum += chunk.first;
        return sum;
    }
};

// Installation writes into the user's temporary folder: here a private one per test.
class UpdateDownload : public ::testing::Test {
protected:
    // Besides the fixture's own run, the first test calls this again after wiping the folder,
    // getting a fresh handle whose record holds only that case's launch and exit.
    void SetUp() override {
        setenv("TMPDIR", m_temporary.path().c_str(), 1);
        unsetenv("SYSTEMROOT");
        shell::AppDescription app;
        app.product_name = "Tembra";
        app.version = "0.4.0";
        app.updater = {{m_server.url("latest.json")}, m_signer.public_key(), m_server.authority()};
        m_handle = std::make_shared<shell::HeadlessAppHandle>(app, std::nullopt);
    }

    void TearDown() override { unsetenv("TMPDIR"); }

    // Serves the content at "package" and offers it as 0.5.0 over 0.4.0; the signature is passed
    // through unchecked, so tests can offer bad ones.
    Update offer(const std::string& package, const std::string& signature) {
        m_server.serve("package", package);
        return {"0.5.0", "0.4.0", m_server.url("package"), signature, {}, {}, {}};
    }

    // Creates a new client per call; TEMBRA_TRY hands back a creation error as this result. The
    // progress callback fails the test if a chunk arrives after the finish call.
    Result<void, std::string> install(const Update& update) {
        auto client = TEMBRA_TRY(UpdateClient::create(m_handle));
        return client.download_and_install(
            update,
            [this](std::size_t length, std::optional<std::uint64_t> expected) {
                EXPECT_EQ(m_progress.finished, 0) << "a chunk after the end";
                m_progress.chunks.emplace_back(length, expected);
            },
            [this] { ++m_progress.finished; });
    }

    // The one folder that installation made, "Tembra-0.5.0-updater-XXXXXX".
    fs::path update_folder() const {
        const auto entries = m_temporary.entries();
        EXPECT_FALSE(entries.empty());
        // The folder name ends in six letters or digits after "updater-".
        EXPECT_THAT(entries.front(), MatchesRegex("Tembra-0\\.5\\.0-updater-[A-Za-z0-9]{6}"));
        return m_temporary.path() / entries.front();
    }

    testing::HttpsServer m_server;
    testing::Signer m_signer;
    testing::TempFolder m_temporary;
    std::shared_ptr<shell::HeadlessAppHandle> m_handle;
    Progress m_progress;
};

TEST_F(UpdateDownload, SavesTheVerifiedPackageAndStartsItsInstaller) {
    struct Case {
        const char* name;
        std::string package;
        testing::SignatureForm form;
        std::string installer;  // inside the update folder
        bool msiexec;
    };
    const Case cases[] = {
        {"installer program", EXE, testing::SignatureForm::Prehashed, "Tembra-0.5.0-installer.exe",
         false},
        {"Windows Installer package, legacy signature", MSI, testing::SignatureForm::Legacy,
         "Tembra-0.5.0-installer.msi", true},
        {"archive with a program",
         testing::make_zip({{"docs/", ""}, {"docs/readme.txt", "r"}, {"setup.exe", EXE}}),
         testing::SignatureForm::Prehashed, "setup.exe", false},
        {"archive with a package", testing::make_zip({{"notes.txt", "n"}, {"tembra.msi", MSI}}),
         testing::SignatureForm::Prehashed, "tembra.msi", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wipe the folder and rebuild the handle so that update_folder() sees only this case's
        // folder and the record only this case's launch.
        fs::remove_all(m_temporary.path());
        fs::create_directory(m_temporary.path());
        SetUp();
        m_progress = {};

        auto installed = install(offer(c.package, m_signer.sign(c.package, c.form)));
        ASSERT_TRUE(installed.ok()) << installed.error();
        EXPECT_EQ(m_progress.finished, 1);
        // Every downloaded byte is reported exactly once across the chunks.
        EXPECT_EQ(m_progress.total(), c.package.size());

        const fs::path installer = update_folder() / c.installer;
        // For archives this reads the extracted entry, which must equal the raw content zipped
        // into it.
        EXPECT_EQ(testing::read_text(installer), c.installer.ends_with(".exe") ? EXE : MSI);
        const auto record = m_handle->record();
        ASSERT_EQ(record.launches.size(), 1u);
        const auto& launch = record.launches[0];
        // Packages go through msiexec with /i, the quoted installer path and /passive; argument 4
        // must be AUTOLAUNCHAPP=True, and arguments 3 and 5 are not checked.
        if (c.msiexec) {
            EXPECT_EQ(launch.program, "msiexec.exe");
            ASSERT_GE(launch.arguments.size(), 6u);
            EXPECT_EQ(launch.arguments[0], "/i");
            EXPECT_EQ(launch.arguments[1], '"' + installer.string() + '"');
            EXPECT_EQ(launch.arguments[2], "/passive");
            EXPECT_EQ(launch.arguments[4], "AUTOLAUNCHAPP=True");
        } else {
            EXPECT_EQ(launch.program, installer);
            ASSERT_GE(launch.arguments.size(), 4u);
            EXPECT_EQ(launch.arguments[2], "/UPDATE");
        }
        // After launching the installer, the app exits exactly once, with code 0.
        EXPECT_THAT(record.exits, ElementsAre(0));
    }
}

// The manifest's top-level url is the one fetched: the server's last request is for /top.exe, with
// application/octet-stream as its second tab-separated field.
TEST_F(UpdateDownload, DownloadsFromTheTopLevelUrl) {
    const std::string signature = m_signer.sign(EXE);
    m_server.serve("top.exe", EXE);
    m_server.serve("latest.json", R"({"version": "0.5.0", "url": ")" + m_server.url("top.exe") +
                                      R"(", "signature": ")" + signature + R"("})");
    auto client = UpdateClient::create(m_handle);
    ASSERT_TRUE(client.ok());
    auto update = client.value().check();
    ASSERT_TRUE(update.ok() && update.value());
    ASSERT_TRUE(install(*update.value()).ok());
    EXPECT_THAT(m_server.requests().back(),
                ::testing::StartsWith("/top.exe\tapplication/octet-stream\t"));
}

// The folder is not wiped between cases, so a "Tembra-" entry left by any case fails this and all
// later ones.
TEST_F(UpdateDownload, WritesNothingUnlessTheSignatureVerifies) {
    const testing::Signer stranger;
    const std::string tampered = EXE + "!";
    const std::pair<const char*, std::string> signatures[] = {
        {"over other content", m_signer.sign(tampered)},
        {"by another key", stranger.sign(EXE)},
        {"not base64", "*not base64*"},
        {"not a signature file", testing::base64("hello")},
    };
    for (const auto& [name, signature] : signatures) {
        SCOPED_TRACE(name);
        m_progress = {};
        auto installed = install(offer(EXE, signature));
        ASSERT_FALSE(installed.ok());
        EXPECT_FALSE(installed.error().empty());
        // The whole package is still downloaded and the finish call still made: verification
        // happens only after the download, and failing it writes nothing and launches nothing.
        EXPECT_EQ(m_progress.finished, 1);
        EXPECT_EQ(m_progress.total(), EXE.size());
        for (const std::string& entry : m_temporary.entries())
            EXPECT_NE(entry.rfind("Tembra-", 0), 0u) << entry << " written before verification";
        EXPECT_TRUE(m_handle->record().launches.empty());
        EXPECT_TRUE(m_handle->record().exits.empty());
    }
}

// Only a top-level entry with an exact lowercase ".exe" or ".msi" suffix counts as the installer,
// so "sub/setup.exe" and "setup.EXE" do not. Such an archive stays extracted in the update folder.
// An escaping entry leaves the folder empty, even when a valid setup.exe comes first, so all paths
// are checked before anything is extracted.
TEST_F(UpdateDownload, RefusesPackagesItCannotInstall) {
    struct Case {
        const char* name;
        std::string package;
        std::string error;
        std::vector<std::string> left;  // in the temporary folder afterwards
    };
    const std::string folder_pattern = "Tembra-0.5.0-updater-";
    const Case cases[] = {
        {"unknown kind", "#!/bin/sh\necho not an installer\n", "invalid updater binary format", {}},
        {"empty package", "", "invalid updater binary format", {}},
        {"archive without an installer",
         testing::make_zip({{"readme.txt", "r"}, {"sub/setup.exe", EXE}, {"setup.EXE", EXE}}),
         "binary for the current target not found in the archive",
         {"readme.txt", "setup.EXE", "sub", "sub/setup.exe"}},
        {"archive climbing out",
         testing::make_zip({{"setup.exe", EXE}, {"../escape.exe", EXE}}),
         "the archive entry \"../escape.exe\" points outside its folder",
         {}},
        {"archive climbing out deeper",
         testing::make_zip({{"a/../../escape.exe", EXE}}),
         "the archive entry \"a/../../escape.exe\" points outside its folder",
         {}},
        {"archive with an absolute entry",
         testing::make_zip({{"/tmp/escape.exe", EXE}}),
         "the archive entry \"/tmp/escape.exe\" points outside its folder",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_temporary.path());
        fs::create_directory(m_temporary.path());
        m_progress = {};
        auto installed = install(offer(c.package, m_signer.sign(c.package)));
        ASSERT_FALSE(installed.ok());
        EXPECT_EQ(installed.error(), c.error);
        const auto entries = m_temporary.entries();
        std::vector<std::string> inside;
        for (const std::string& entry : entries) {
            // Each entry must lie in the update folder; the part after the first slash is what the
            // folder holds, e.g. "Tembra-0.5.0-updater-ab12CD/sub/setup.exe" gives
            // "sub/setup.exe".
            EXPECT_EQ(entry.rfind(folder_pattern, 0), 0u) << entry << " outside the update folder";
            if (const auto slash = entry.find('/'); slash != std::string::npos)
                inside.push_back(entry.substr(slash + 1));
        }
        EXPECT_EQ(inside, c.left);
        EXPECT_TRUE(m_handle->record().launches.empty());
    }
}

// At 3 MiB plus 17 bytes, the package arrives in more than one chunk. This calls download()
// directly, so nothing is verified or installed.
TEST_F(UpdateDownload, ReportsEveryChunkWithTheExpectedLength) {
    std::string package = EXE;
    package.resize(3 * 1024 * 1024 + 17, 'x');
    const std::string signature = m_signer.sign(package);
    for (const bool with_length : {true, false}) {
        SCOPED_TRACE(with_length ? "with Content-Length" : "without Content-Length");
        m_progress = {};
        const Update update = offer(package, signature);
        // Without a Content-Length header, every chunk must report its expected total as nullopt
        // instead of the package size.
        if (!with_length)
            m_server.omit_length("package");
        auto client = UpdateClient::create(m_handle);
        ASSERT_TRUE(client.ok());
        auto downloaded = client.value().download(
            update,
            [&](std::size_t length, std::optional<std::uint64_t> expected) {
                m_progress.chunks.emplace_back(length, expected);
            },
            [&] { ++m_progress.finished; });
        ASSERT_TRUE(downloaded.ok()) << downloaded.error();
        const auto bytes = downloaded.value().bytes();
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), package);
        EXPECT_GT(m_progress.chunks.size(), 1u);
        EXPECT_EQ(m_progress.total(), package.size());
        for (const auto& [length, expected] : m_progress.chunks) {
            EXPECT_GT(length, 0u);
            if (with_length)
                EXPECT_EQ(expected, package.size());
            else
                EXPECT_EQ(expected, std::nullopt);
        }
        EXPECT_EQ(m_progress.finished, 1);
    }
}

// A 404 fails before any progress or finish call, with the status text wrapped in backticks.
TEST_F(UpdateDownload, FailsOnAStatusOutsideSuccessBeforeAnyChunk) {
    const Update update = offer(EXE, m_signer.sign(EXE));
    m_server.answer_status("package", 404);
    auto installed = install(update);
    ASSERT_FALSE(installed.ok());
    EXPECT_EQ(installed.error(), "`Download request failed with status: 404 Not Found`");
    EXPECT_TRUE(m_progress.chunks.empty());
    EXPECT_EQ(m_progress.finished, 0);
}

TEST_F(UpdateDownload, FailsWithTheTransportsMessage) {
    Update update = offer(EXE, m_signer.sign(EXE));
    // Nothing listens on port 1, so the transport's error must mention the failed connection.
    update.download_url = "https://127.0.0.1:1/package";
    auto installed = install(update);
    ASSERT_FALSE(installed.ok());
    EXPECT_THAT(installed.error(), HasSubstr("connect"));

    update.download_url = "http://127.0.0.1:1/package";  // only https is spoken
    installed = install(update);
    ASSERT_FALSE(installed.ok());
    EXPECT_THAT(installed.error(), HasSubstr("http"));
    // Neither failure got far enough to report a finish call.
    EXPECT_EQ(m_progress.finished, 0);
}

}  // namespace
}  // namespace tembra::updater
