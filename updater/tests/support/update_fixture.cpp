/*
 * Implements the update-test fixtures: running external tools, base64 through libsodium, a
 * loopback HTTPS server run by a Python script with a throwaway authority made by openssl,
 * minisign keys and signatures, and ZIP archives through libzip. Each fixture keeps its files in
 * its own TempFolder, and any setup failure throws std::runtime_error so the test aborts. The
 * server reports its port on its first line of standard output, which the constructor reads over a
 * pipe before returning.
 */
#include "update_fixture.hpp"

#include <signal.h>
#include <sodium.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace tembra::updater::testing {
namespace fs = std::filesystem;
namespace {

// The pointers refer into the caller's strings, so the vector is valid only while command lives.
// The trailing null ends the list as posix_spawn requires.
std::vector<char*> argv_of(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& part : command)
        argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Starts the program with standard input and error on /dev/null and standard output on out_fd
// (or /dev/null when it is negative).
pid_t spawn(const std::vector<std::string>& command, int out_fd) {
    // posix_spawnp looks up command[0] on PATH. The file actions take effect only in the child,
    // and the action object is destroyed whether or not the start succeeded.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (out_fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    auto argv = argv_of(command);
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::runtime_error("could not start " + command[0]);
    return pid;
}

void require(bool ok, const std::string& what) {
    if (!ok)
        throw std::runtime_error(what);
}

}  // namespace

// waitpid blocks until the program ends; death by a signal counts as failure, just like a non-zero
// exit code.
bool run(const std::vector<std::string>& command) {
    const pid_t pid = spawn(command, -1);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string base64(const std::string& bytes) {
    // This is the padded original base64 alphabet, the form in which the update settings hold the
    // key and the manifest holds the signature.
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(),
                      reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1);  // the terminating NUL
    return text;
}

// m_root is built from m_folder in the initialiser list, which works only because m_folder is
// declared before m_root in the class.
HttpsServer::HttpsServer() : m_root(m_folder.path() / "root") {
    fs::create_directory(m_root);
    const fs::path dir = m_folder.path();
    const auto at = [&](const char* name) { return (dir / name).string(); };
    write_text(dir / "server.ext", "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
    require(run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                 "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", at("ca.key"), "-out",
                 at("ca.pem"), "-days", "2", "-subj", "/CN=Tembra Test Authority"}),
            "could not make the test authority");
    require(run({"openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                 "-nodes", "-keyout", at("server.key"), "-out", at("server.csr"), "-subj",
                 "/CN=127.0.0.1"}),
            "could not make the server key");
    require(run({"openssl", "x509", "-req", "-in", at("server.csr"), "-CA", at("ca.pem"), "-CAkey",
                 at("ca.key"), "-CAcreateserial", "-out", at("server.pem"), "-days", "2",
                 "-extfile", at("server.ext")}),
            "could not sign the server certificate");

    // The child writes into the pipe. Closing the parent's copy of the write end lets fgets see
    // end-of-file if the server exits without printing its port.
    int pipe_fds[2];
    require(pipe(pipe_fds) == 0, "could not make a pipe");
    m_pid = spawn({TEMBRA_TEST_PYTHON, TEMBRA_TEST_SERVER_SCRIPT, m_root.string(), at("server.pem"),
                   at("server.key")},
                  pipe_fds[1]);
    close(pipe_fds[1]);
    FILE* out = fdopen(pipe_fds[0], "r");
    char line[32] = {};
    const bool started = std::fgets(line, sizeof line, out) != nullptr;
    std::fclose(out);
    // atoi gives 0 for text that is not a number, which is treated as a failed start. The child is
    // killed and reaped here because a constructor that throws never reaches the destructor.
    m_port = started ? std::atoi(line) : 0;
    if (m_port == 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        throw std::runtime_error("the test server did not start");
    }
}

// SIGTERM followed by waitpid ensures that no server process outlives the fixture.
HttpsServer::~HttpsServer() {
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
}

std::string HttpsServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(m_port) + "/" + path;
}

// Missing parent folders are created, so nested paths can be served. Serving again overwrites the
// earlier body.
void HttpsServer::serve(const std::string& path, const std::string& body) {
    fs::create_directories((m_root / path).parent_path());
    write_text(m_root / path, body);
}

// The side file "<path>.status" is written next to the served path; answer_status does not create
// the body file itself.
void HttpsServer::answer_status(const std::string& path, int status) {
    fs::create_directories((m_root / path).parent_path());
    write_text(m_root / (path + ".status"), std::to_string(status));
}

// Unlike serve, this does not create parent folders, so the path's folder must already exist.
void HttpsServer::omit_length(const std::string& path) {
    write_text(m_root / (path + ".nolength"), "");
}

// The log is written by the server script; a missing log yields an empty list.
std::vector<std::string> HttpsServer::requests() const {
    std::vector<std::string> lines;
    std::ifstream log(m_root / "requests.log");
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    return lines;
}

// -W makes a key without a password, so later signing runs without a prompt.
Signer::Signer() {
    require(run({"minisign", "-G", "-W", "-p", (m_folder.path() / "key.pub").string(), "-s",
                 (m_folder.path() / "key.sec").string()}),
            "could not make a minisign key");
}

std::string Signer::public_key() const {
    return base64(read_text(m_folder.path() / "key.pub"));
}

// Every call overwrites the same content and signature files in the signer's folder. The fixed
// trusted comment "tembra test release" is the text minisign_test searches for.
std::string Signer::sign(const std::string& bytes, SignatureForm form) const {
    const fs::path content = m_folder.path() / "content";
    const fs::path signature = m_folder.path() / "content.minisig";
    write_text(content, bytes);
    std::vector<std::string> command = {"minisign", "-S",
                                        "-s",       (m_folder.path() / "key.sec").string(),
                                        "-m",       content.string(),
                                        "-x",       signature.string(),
                                        "-t",       "tembra test release"};
    if (form == SignatureForm::Legacy)
        command.push_back("-l");
    require(run(command), "could not sign with minisign");
    return base64(read_text(signature));
}

// zip_source_buffer with a freep of 0 references each entry's bytes without copying, so the
// entries must outlive zip_close, which writes the archive. The archive's bytes are read back
// before the folder is removed.
std::string make_zip(const std::vector<std::pair<std::string, std::string>>& entries) {
    TempFolder folder;
    const fs::path path = folder.path() / "package.zip";
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    require(archive != nullptr, "could not create a zip archive");
    for (const auto& [name, content] : entries) {
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        require(source != nullptr && zip_file_add(archive, name.c_str(), source, 0) >= 0,
                "could not add " + name);
    }
    require(zip_close(archive) == 0, "could not write the zip archive");
    return read_text(path);
}

}  // namespace tembra::updater::testing
