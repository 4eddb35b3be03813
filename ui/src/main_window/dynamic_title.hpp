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
    // The base starts empty; the title and its note are derived from it and the flag.
    explicit DynamicTitle(webui::ReadSignal<page_state::DirtyFlag> flag);

    // The fixed part, set by the workspace check.
    webui::Signal<std::string> base() const { return m_base; }
    // The displayed title, with the unsaved-changes suffix as the note that the title bar keeps in
    // view.
    toolbar::Title read_only() const { return {m_title, m_suffix}; }

private:
    webui::Signal<std::string> m_base{std::string()};
    webui::ReadSignal<std::string> m_suffix;
    webui::ReadSignal<std::string> m_title;
};

}  // namespace tembra::ui
