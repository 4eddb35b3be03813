// Runs start-up with one piece made to fail and exits with start-up's code.
#include <stdexcept>
#include <string>

#include "tembra/app/run.hpp"

namespace {

class FailingEngine final : public tembra::shell::Engine {
protected:
    tembra::Result<int, std::string> run_impl(tembra::shell::AppDescription,
                                              tembra::shell::AppSetup) override {
        return tembra::fail("no display to open windows on");
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::string failure = argc > 1 ? argv[1] : "";
    tembra::app::Startup startup;
    if (failure == "thread")
        startup.description_stack = std::size_t{1} << 62;  // more than any machine has
    if (failure == "build")
        startup.build_description = []() -> tembra::shell::AppDescription {
            throw std::runtime_error("the icon could not be decoded");
        };
    if (failure == "shell")
        startup.create_engine = [] { return std::make_unique<FailingEngine>(); };
    return tembra::app::start(startup);
}
