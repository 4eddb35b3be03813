#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "tembra/core/result.hpp"
#include "tembra/shell/app_description.hpp"

namespace tembra::app {

// Builds the description on a thread of its own with the stack size and waits for it. A fatal
// error inside the build has already written its message when this fails.
Result<shell::AppDescription, std::string> build_description_on_thread(
    const std::function<shell::AppDescription()>& build, std::size_t stack_size);

}  // namespace tembra::app
