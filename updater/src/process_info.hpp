#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tembra/core/result.hpp"

namespace tembra::updater {

// The running program's own path.
Result<std::filesystem::path, std::string> program_path();

// The process's command-line arguments without the program path.
std::vector<std::string> process_arguments();

}  // namespace tembra::updater
