/*
 * Reads the process's own identity from the Linux /proc files: the executable's path from its link
 * and the arguments from the NUL-separated command line.
 */
#include "process_info.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

namespace tembra::updater {

Result<std::filesystem::path, std::string> program_path() {
    std::error_code code;
    auto path = std::filesystem::read_symlink("/proc/self/exe", code);
    if (code)
        return fail("could not determine the program's own path: " + code.message());
    return path;
}

std::vector<std::string> process_arguments() {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\0', start);
        arguments.push_back(text.substr(start, end - start));
        // A last piece without a closing NUL is still kept, and empty arguments stay as empty
        // strings. For the bytes app\0-v\0 the loop gives "app" and "-v", and only "-v" is
        // returned.
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (!arguments.empty())
        arguments.erase(arguments.begin());
    return arguments;
}

}  // namespace tembra::updater
