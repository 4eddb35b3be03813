#include "tembra/app/run.hpp"

// Command-line arguments are accepted and ignored; a restart passes them on unchanged.
int main() {
    tembra::app::run();
}
