/*
 * Builds the window title from two memos over the base text and the dirty flag.
 */
#include "main_window/dynamic_title.hpp"

namespace tembra::ui {

// Members initialize in declaration order, so m_base and m_suffix exist before the title memo
// copies them.
DynamicTitle::DynamicTitle(webui::ReadSignal<page_state::DirtyFlag> flag)
    : m_suffix(webui::create_memo(
          [flag] { return std::string(flag.get().dirty ? " (needs saving)" : ""); })),
      m_title(webui::create_memo(
          [base = m_base, suffix = m_suffix] { return base.get() + " " + suffix.get(); })) {}

}  // namespace tembra::ui
