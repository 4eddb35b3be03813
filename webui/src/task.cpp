/*
 * Queues closures together with the owner current when they are spawned, and asks the platform to
 * wake the queue. run_local_tasks drains the queue in order, running each task under its owner,
 * inside a batch and a guard.
 */
#include "tembra/webui/task.hpp"

#include <deque>
#include <utility>

#include "platform.hpp"
#include "tembra/webui/fatal.hpp"
#include "tembra/webui/reactive.hpp"

namespace tembra::webui {

namespace {
struct Task {
    Owner owner;
    std::function<void()> body;
};

std::deque<Task>& queue() {
    static std::deque<Task> instance;
    return instance;
}
}  // namespace

void spawn_local(std::function<void()> task) {
    queue().push_back(Task{Owner::current(), std::move(task)});
    platform::wake_task_queue();
}

std::size_t run_local_tasks() {
    std::size_t count = 0;
    // Tasks spawned while the queue runs are taken in the same call and counted too.
    while (!queue().empty()) {
        Task task = std::move(queue().front());
        queue().pop_front();
        ++count;
        run_guarded([&] { task.owner.run([&] { batch(task.body); }); });
    }
    return count;
}

}  // namespace tembra::webui
