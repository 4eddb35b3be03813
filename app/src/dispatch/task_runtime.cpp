#include "task_runtime.hpp"

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>
#include <exception>
#include <iostream>
#include <utility>

namespace tembra::app {
namespace {

// Window building and the update flow each hold a worker while they wait for the main thread or
// for the user, so a few of them may be busy at once.
constexpr std::size_t WORKER_COUNT = 4;

asio::thread_pool& pool() {
    // Never destroyed: at exit a worker may still wait on a dialog or the main loop, and joining
    // it would keep the process from ending.
    static auto* const instance = new asio::thread_pool(WORKER_COUNT);
    return *instance;
}

}  // namespace

void spawn(std::function<void()> task) {
    asio::post(pool(), [task = std::move(task)] {
        try {
            task();
        } catch (const std::exception& error) {
            std::cerr << "tembra: a command task failed: " << error.what() << '\n';
        } catch (...) {
            std::cerr << "tembra: a command task failed\n";
        }
    });
}

}  // namespace tembra::app
