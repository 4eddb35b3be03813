#pragma once

// Test fixtures for the update flow: a private temporary folder, a certificate authority and an
// HTTPS server on loopback, and minisign keys, all made at test time with the real tools.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "temp_folder.hpp"

namespace tembra::updater::testing {

// Runs a program with arguments; true when it exited with code 0.
bool run(const std::vector<std::string>& command);

using core::testing::read_text;
using core::testing::TempFolder;
using core::testing::write_text;
std::string base64(const std::string& bytes);

// A test authority and a certificate for 127.0.0.1 signed by it; an HTTPS server serving the
// files of root() (see https_server.py for the ".status" and ".nolength" side files).
class HttpsServer {
public:
    HttpsServer();
    ~HttpsServer();
    HttpsServer(const HttpsServer&) = delete;
    HttpsServer& operator=(const HttpsServer&) = delete;

    std::string url(const std::string& path) const;
    const std::filesystem::path& root() const { return m_root; }
    // The PEM file of the authority that signed the server's certificate.
    std::filesystem::path authority() const { return m_folder.path() / "ca.pem"; }

    void serve(const std::string& path, const std::string& body);
    void answer_status(const std::string& path, int status);
    void omit_length(const std::string& path);

    // Lines "path<TAB>accept<TAB>user-agent" of the requests received so far.
    std::vector<std::string> requests() const;

private:
    TempFolder m_folder;
    std::filesystem::path m_root;
    pid_t m_pid = -1;
    int m_port = 0;
};

enum class SignatureForm { Prehashed, Legacy };

// A minisign key pair made with `minisign -G -W`.
class Signer {
public:
    Signer();

    // base64 of the public-key file, as the update settings hold it.
    std::string public_key() const;
    // base64 of the signature file over the bytes, as the manifest's `signature` holds it.
    std::string sign(const std::string& bytes, SignatureForm form = SignatureForm::Prehashed) const;

private:
    TempFolder m_folder;
};

// A ZIP archive of the named entries, made with libzip.
std::string make_zip(const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace tembra::updater::testing
