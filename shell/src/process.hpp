#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tembra/core/result.hpp"

namespace tembra::shell {

// Starts this executable again with the arguments this process was started with.
Result<void, std::string> respawn_self();

// Starts the program without waiting for it; its exit status is collected and dropped.
Result<void, std::string> spawn_detached(const std::filesystem::path& program,
                                         const std::vector<std::string>& arguments);

}  // namespace tembra::shell
