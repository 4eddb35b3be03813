#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tembra/shell/command.hpp"

namespace tembra::shell {
namespace {

// A request is copied on its way (into a task, a thread, a callback); whichever copy answers
// first is the answer, from any thread, and every later answer is dropped.
TEST(Responder, AnswersOnceAcrossCopiesAndThreads) {
    for (int round = 0; round < 50; ++round) {
        std::atomic<int> answers = 0;
        Responder original([&answers](Result<Json, std::string>) { ++answers; });
        std::vector<Responder> copies(8, original);
        std::vector<std::thread> threads;
        for (auto& copy : copies)
            threads.emplace_back([&copy] { copy.resolve(nullptr); });
        original.reject("late");
        for (auto& thread : threads)
            thread.join();
        Responder after = original;
        after.resolve(1);
        ASSERT_EQ(answers.load(), 1) << "round " << round;
    }
}

}  // namespace
}  // namespace tembra::shell
