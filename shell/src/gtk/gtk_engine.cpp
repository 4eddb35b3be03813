/*
 * Runs applications on GTK: run_impl creates a shell and returns what its run gives as the exit
 * code, and create_gtk_engine makes the engine.
 */
#include "tembra/shell/gtk_engine.hpp"

#include "gtk_shell.hpp"

namespace tembra::shell {

namespace {

class GtkEngine final : public Engine {
protected:
    Result<int, std::string> run_impl(AppDescription description, AppSetup setup) override {
        auto shell = TEMBRA_TRY(gtk::GtkShell::create(std::move(description), std::move(setup)));
        return shell->run();
    }
};

}  // namespace

std::unique_ptr<Engine> create_gtk_engine() {
    return std::make_unique<GtkEngine>();
}

}  // namespace tembra::shell
