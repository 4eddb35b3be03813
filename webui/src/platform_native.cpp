/*
 * Native platform hooks: fatal errors go to standard error, while updates and task wake-ups do
 * nothing.
 */
#include <cstdio>
#include <string>

#include "platform.hpp"

namespace tembra::webui::platform {

void report_fatal_error(std::string_view message) {
    std::fprintf(stderr, "fatal error: %.*s\n", static_cast<int>(message.size()), message.data());
}

void begin_update() {}

void end_update() {}

void wake_task_queue() {}

}  // namespace tembra::webui::platform
