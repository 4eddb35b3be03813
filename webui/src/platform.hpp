#pragma once

// What the core needs from its surroundings; one implementation per toolchain
// (platform_native.cpp, platform_web.cpp).

#include <string_view>

namespace tembra::webui::platform {

// The default fatal-error report: standard error natively, console.error on the page.
void report_fatal_error(std::string_view message);

// An update of the reactive graph begins or ends (they nest); on the page, DOM operations made
// inside reach the document when the outermost one ends.
void begin_update();
void end_update();

// Asks the event loop to run the local task queue soon; natively the tests drain it themselves.
void wake_task_queue();

}  // namespace tembra::webui::platform
