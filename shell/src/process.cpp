/*
 * Starts programs with posix_spawn and this process's environment. respawn_self restarts the
 * running executable through /proc/self/exe with its original arguments, and spawn_detached starts
 * another program and reaps it on a thread of its own.
 */
#include "process.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "tembra/core/own_process.hpp"

extern char** environ;

namespace tembra::shell {

namespace {

// argv is taken by value because the pointer array points into its strings, which must outlive the
// call. posix_spawn reports failure as its return value, not through errno.
Result<pid_t, std::string> spawn(const std::string& program, std::vector<std::string> argv) {
    std::vector<char*> pointers;
    for (auto& argument : argv)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    pid_t pid = 0;
    int error = posix_spawn(&pid, program.c_str(), nullptr, nullptr, pointers.data(), environ);
    if (error != 0)
        return fail("cannot start " + program + ": " + std::strerror(error));
    return pid;
}

}  // namespace

Result<void, std::string> respawn_self() {
    auto arguments = core::command_line();
    if (arguments.empty())
        arguments.push_back("tembra");
    TEMBRA_TRY(spawn("/proc/self/exe", std::move(arguments)));
    return success;
}

Result<void, std::string> spawn_detached(const std::filesystem::path& program,
                                         const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    auto started = TEMBRA_TRY(spawn(program.string(), std::move(argv)));
    // The waiting thread collects the child's exit so it does not linger as a zombie; the status
    // is dropped.
    std::thread([pid = started] { waitpid(pid, nullptr, 0); }).detach();
    return success;
}

}  // namespace tembra::shell
