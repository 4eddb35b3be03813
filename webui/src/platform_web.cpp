/*
 * Page platform hooks: fatal errors go to the console, updates open and close the DOM queue's
 * batches, and local tasks run from a microtask.
 */
#include <emscripten/emscripten.h>

#include "dom_queue.hpp"
#include "platform.hpp"
#include "tembra/webui/js.hpp"
#include "tembra/webui/task.hpp"

namespace {
// Set while a microtask is queued, so many wakes before it runs queue only one; cleared before the
// tasks run, so a task that wakes the queue schedules another.
bool g_wake_pending = false;
}  // namespace

// clang-format off
EM_JS(void, tembra_queue_microtask, (), {
    queueMicrotask(function() { _tembra_webui_run_tasks(); });
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void tembra_webui_run_tasks() {
    g_wake_pending = false;
    tembra::webui::run_local_tasks();
}

namespace tembra::webui::platform {

void report_fatal_error(std::string_view message) {
    console_error(message);
}

void begin_update() {
    detail::dom::begin_update();
}

void end_update() {
    detail::dom::end_update();
}

void wake_task_queue() {
    if (!g_wake_pending) {
        g_wake_pending = true;
        tembra_queue_microtask();
    }
}

}  // namespace tembra::webui::platform
