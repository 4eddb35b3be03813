#pragma once

// Scoped keyboard shortcuts (Emscripten build only). A combination is written as key codes
// (KeyboardEvent.code) in lower case joined by "+"; it fires on a key-down of one of its keys while
// all of them are held, other keys held or not, and a match cancels the key's default action. A
// shortcut fires only while its scope is active. A modifier key counts as held only while the key
// events report it down, and a key that an input method takes (a composition's Enter) fires none.
//
//   NodeRef main_ref;
//   Shortcuts shortcuts = Shortcuts::provide(main_ref, {"*"});     // the context
//   shortcuts.bind("controlleft+keys", "*", save);                  // on the document
//   ...
//   NodeRef inputs;                                                 // in a component below
//   use_context<Shortcuts>("no shortcuts").bind(inputs, "enter", "*", add);
//   Element::html("input").ref(inputs);                             // listens on each input given

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tembra/webui/dom.hpp"

namespace tembra::webui {

class Shortcuts {
public:
    // Provides the context on the current owner. Held keys are tracked, and document-bound
    // shortcuts listen, from the moment `root` receives an element.
    static Shortcuts provide(const NodeRef& root, std::vector<std::string> active_scopes);

    // A shortcut on the whole document; its action runs under the owner current now.
    void bind(std::string_view keys, std::string_view scope, std::function<void()> action) const;
    // A shortcut on every element that `target` receives.
    void bind(const NodeRef& target, std::string_view keys, std::string_view scope,
              std::function<void()> action) const;

    struct State;

private:
    explicit Shortcuts(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    std::shared_ptr<State> m_state;
};

}  // namespace tembra::webui
