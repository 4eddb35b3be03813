#include "main_window/dynamic_title.hpp"

namespace tembra::ui {

DynamicTitle::DynamicTitle(webui::ReadSignal<page_state::DirtyFlag> flag) {
    webui::create_effect([base = m_base, suffix = m_suffix, title = m_title, flag] {
        std::string note = flag.get().dirty ? " (needs saving)" : "";
        title.set(base.get() + " " + note);
        suffix.set(std::move(note));
    });
}

}  // namespace tembra::ui
