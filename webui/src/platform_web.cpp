#include <emscripten/emscripten.h>

#include "platform.hpp"
#include "tembra/webui/js.hpp"
#include "tembra/webui/task.hpp"

namespace tembra::webui::platform {

namespace {
bool g_wake_pending = false;

void run_queue(void*) {
    g_wake_pending = false;
    run_local_tasks();
}
}  // namespace

void report_fatal_error(std::string_view message) {
    console_error(message);
}

void wake_task_queue() {
    if (!g_wake_pending) {
        g_wake_pending = true;
        emscripten_async_call(run_queue, nullptr, 0);
    }
}

}  // namespace tembra::webui::platform
