#pragma once

// The running process's own executable and command line, as the system reports them. Native only;
// each platform has a file of its own (own_process_linux.cpp).

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tembra/core/result.hpp"

namespace tembra::core {

// The full path of the running executable.
Result<std::filesystem::path, std::error_code> executable_path();

// The arguments the process was started with, its program first, as the system recorded them
// when it started (before any toolkit took its own out); empty when they cannot be read.
std::vector<std::string> command_line();

}  // namespace tembra::core
