#include "main_thread.hpp"

#include <glib.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace tembra::shell::gtk {

namespace {

std::thread::id g_main_id;

// One call of run_on_main from another thread. Its state changes on the main thread only (run,
// or dropped when the loop ends) and under the lock, so the caller sees exactly one outcome.
struct WaitingCall {
    enum class State { Waiting, Done, Dropped };
    State state = State::Waiting;
    std::condition_variable changed;
};

std::mutex g_lock;
bool g_open = false;
std::set<std::shared_ptr<WaitingCall>> g_waiting;

void settle(const std::shared_ptr<WaitingCall>& call, WaitingCall::State state) {
    std::lock_guard lock(g_lock);
    call->state = state;
    g_waiting.erase(call);
    call->changed.notify_all();
}

gboolean run_posted(gpointer data) {
    auto* work = static_cast<std::function<void()>*>(data);
    (*work)();
    return G_SOURCE_REMOVE;
}

void delete_posted(gpointer data) {
    delete static_cast<std::function<void()>*>(data);
}

}  // namespace

void mark_main_thread() {
    g_main_id = std::this_thread::get_id();
    std::lock_guard lock(g_lock);
    g_open = true;
}

bool on_main_thread() {
    return std::this_thread::get_id() == g_main_id;
}

void close_main_thread() {
    std::set<std::shared_ptr<WaitingCall>> waiting;
    {
        std::lock_guard lock(g_lock);
        g_open = false;
        waiting.swap(g_waiting);
    }
    for (const auto& call : waiting)
        settle(call, WaitingCall::State::Dropped);
}

void post_to_main(std::function<void()> work) {
    g_idle_add_full(G_PRIORITY_DEFAULT, run_posted, new std::function<void()>(std::move(work)),
                    delete_posted);
}

bool run_on_main(const std::function<void()>& work) {
    if (on_main_thread()) {
        work();
        return true;
    }
    auto call = std::make_shared<WaitingCall>();
    {
        std::lock_guard lock(g_lock);
        if (!g_open)
            return false;
        g_waiting.insert(call);
    }
    // Posted work may still run in a later loop, after this call was dropped; it then does
    // nothing, since the work it refers to is gone.
    post_to_main([call, &work] {
        {
            std::lock_guard lock(g_lock);
            if (call->state != WaitingCall::State::Waiting)
                return;
        }
        work();
        settle(call, WaitingCall::State::Done);
    });
    std::unique_lock lock(g_lock);
    call->changed.wait(lock, [&] { return call->state != WaitingCall::State::Waiting; });
    return call->state == WaitingCall::State::Done;
}

}  // namespace tembra::shell::gtk
