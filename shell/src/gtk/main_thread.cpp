#include "main_thread.hpp"

#include <glib.h>

#include <future>
#include <thread>

namespace tembra::shell::gtk {

namespace {

std::thread::id g_main_id;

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
}

bool on_main_thread() {
    return std::this_thread::get_id() == g_main_id;
}

void post_to_main(std::function<void()> work) {
    g_idle_add_full(G_PRIORITY_DEFAULT, run_posted, new std::function<void()>(std::move(work)),
                    delete_posted);
}

void run_on_main(const std::function<void()>& work) {
    if (on_main_thread()) {
        work();
        return;
    }
    std::promise<void> done;
    post_to_main([&] {
        work();
        done.set_value();
    });
    done.get_future().wait();
}

}  // namespace tembra::shell::gtk
