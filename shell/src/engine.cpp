/*
 * Checks an application description before handing it to the platform's run_impl: assets must be
 * embedded and window labels nonempty and unique. Absent setup callbacks get do-nothing defaults.
 */
#include "tembra/shell/engine.hpp"

#include <set>

namespace tembra::shell {

Result<int, std::string> Engine::run(AppDescription description, AppSetup setup) {
    if (!description.assets.lookup)
        return fail("the application description has no embedded assets");
    std::set<std::string> labels;
    for (const auto& window : description.windows) {
        if (window.label.empty())
            return fail("a declared window has no label");
        if (!labels.insert(window.label).second)
            return fail("the window label \"" + window.label + "\" is declared twice");
    }
    if (!setup.commands)
        setup.commands = [](CommandRequest&) { return false; };
    if (!setup.on_page_load)
        setup.on_page_load = [](WebView&) {};
    return run_impl(std::move(description), std::move(setup));
}

}  // namespace tembra::shell
