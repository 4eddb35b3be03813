/*
 * Runs the respawn probe as a child with awkward arguments and checks that its log ends up with
 * two identical lines: one from the started run and one from the run it started.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "temp_folder.hpp"

namespace {

using tembra::core::testing::read_text;

// A restart starts the same executable with the very arguments, empty and spaced ones included.
TEST(Respawn, StartsItselfAgainWithTheSameArguments) {
    auto log = std::filesystem::temp_directory_path() /
               ("tembra-respawn-" + std::to_string(getpid()) + ".log");
    // A log left over from an earlier run would make the probe take itself for the second run, so
    // it would never respawn.
    std::filesystem::remove(log);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl(TEMBRA_RESPAWN_PROBE, TEMBRA_RESPAWN_PROBE, log.c_str(), "two words", "",
              "--flag=\xC3\xBC", nullptr);
        // Reached only if execl fails; _exit skips the forked test process's exit handlers.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::string expected = std::string("[") + TEMBRA_RESPAWN_PROBE + "][" + log.string() +
                           "][two words][][--flag=\xC3\xBC]\n";
    // Polls for at most 100 × 50 ms = 5 s, because the second run may still be writing after
    // waitpid has returned.
    for (int i = 0; i < 100 && read_text(log).size() < 2 * expected.size(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(read_text(log), expected + expected);
    std::filesystem::remove(log);
}

}  // namespace
