#include "task_runtime.hpp"

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>
#include <exception>
#include <iostream>
#include <utility>

namespace tembra::app {
namespace {

// Window building and the update flow each hold a worker while they wait for the main thread or
// for the network, so a few of them may be busy at once. Questions to the user hold none.
constexpr std::size_t WORKER_COUNT = 4;

asio::thread_pool& pool() {
    // Stopped and joined when destroyed at exit, if finish_tasks() has not done so before.
    static asio::thread_pool instance(WORKER_COUNT);
    return instance;
}

}  // namespace

void finish_tasks() {
    pool().stop();
    pool().join();
}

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
