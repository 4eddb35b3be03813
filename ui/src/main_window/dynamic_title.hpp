#pragma once

#include <string>

#include "tembra/page_state/dirty_flag.hpp"
#include "tembra/toolbar/toolbar_content.hpp"
#include "tembra/webui/reactive.hpp"

namespace tembra::ui {

// The main window's title: a base text, then one space, then " (needs saving)" while the
// unsaved-changes flag is set. Copies share the same cells.
class DynamicTitle {
public:
    // The cells start empty; the effect that keeps the title current runs at once.
    explicit DynamicTitle(webui::ReadSignal<page_state::DirtyFlag> flag);

    // The fixed part, set by the workspace check.
    webui::Signal<std::string> base() const { return m_base; }
    // The displayed title, with the unsaved-changes suffix as the note that the title bar keeps in
    // view; nobody but the effect writes them.
    toolbar::Title read_only() const { return {m_title.read_only(), m_suffix.read_only()}; }

private:
    webui::Signal<std::string> m_base{std::string()};
    webui::Signal<std::string> m_suffix{std::string()};
    webui::Signal<std::string> m_title{std::string()};
};

}  // namespace tembra::ui
