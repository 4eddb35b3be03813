// Appends its arguments to the file named by its first argument; the first run starts itself
// again through respawn_self, the second stops.
#include <fstream>
#include <iterator>
#include <string>

#include "../src/process.hpp"

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    std::string runs;
    {
        std::ifstream log(argv[1]);
        runs.assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
    }
    std::ofstream log(argv[1], std::ios::app);
    for (int i = 0; i < argc; ++i)
        log << '[' << argv[i] << ']';
    log << '\n';
    log.close();
    if (runs.empty() && !tembra::shell::respawn_self())
        return 3;
    return 0;
}
