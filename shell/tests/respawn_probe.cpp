// Appends its arguments to the file named by its first argument; the first run starts itself
// again through respawn_self, the second stops.
#include <fstream>
#include <string>

#include "../src/process.hpp"
#include "temp_folder.hpp"

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const std::string runs = tembra::core::testing::read_text(argv[1]);
    std::ofstream log(argv[1], std::ios::app);
    for (int i = 0; i < argc; ++i)
        log << '[' << argv[i] << ']';
    log << '\n';
    log.close();
    if (runs.empty() && !tembra::shell::respawn_self())
        return 3;
    return 0;
}
