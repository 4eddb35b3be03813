/*
 * Recomputes the title inside an effect from the base text and the flag, adding a needs-saving
 * note while the flag is dirty.
 */
#include "toolbar/dynamic_title/dynamic_title.hpp"

namespace tembra::ui {

DynamicTitle::DynamicTitle(webui::ReadSignal<DirtyFlag> flag) {
    webui::create_effect([base = m_base, title = m_title, flag] {
        std::string text = base.get() + " ";
        if (flag.get().dirty) {
            text += " (needs saving)";
        }
        title.set(std::move(text));
    });
}

}  // namespace tembra::ui
