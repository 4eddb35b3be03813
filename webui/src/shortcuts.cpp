#include "tembra/webui/shortcuts.hpp"

#include <set>

#include "js_interop.hpp"
#include "tembra/webui/context.hpp"
#include "tembra/webui/key_combination.hpp"

namespace tembra::webui {

namespace js = detail::js;

namespace {
struct Binding {
    KeyCombination keys;
    std::string scope;
    Owner owner;
    std::function<void()> action;
};

std::string code_of(const val& event) {
    val code = event["code"];
    return code.isString() ? code.as<std::string>() : std::string();
}

ModifierState modifiers_of(const val& event) {
    return {
        .control = event["ctrlKey"].isTrue(),
        .shift = event["shiftKey"].isTrue(),
        .alt = event["altKey"].isTrue(),
        .meta = event["metaKey"].isTrue(),
    };
}

// A key that an input method takes, such as the Enter that commits a composition: WebKit marks
// it with the key code 229 only, Chromium with isComposing too.
bool for_input_method(const val& event) {
    return event["isComposing"].isTrue() || event["keyCode"].strictlyEquals(val(229));
}
}  // namespace

struct Shortcuts::State {
    HeldKeys held;
    std::set<std::string> active_scopes;
    std::vector<std::shared_ptr<Binding>> document_bindings;
    bool listening = false;

    // Counts the key-down's key as held, and no longer the modifiers the event says are up;
    // the key's own modifier counts even where the engine reports it only from the next event.
    std::string key_down(const val& event) {
        std::string code = code_of(event);
        held.forget_released_modifiers(modifiers_of(event));
        held.press(code);
        return code;
    }

    // Runs the binding when the key-down matches it and its scope is active.
    void try_binding(const Binding& binding, const std::string& code, const val& event) {
        if (active_scopes.count(binding.scope) == 0 || for_input_method(event) ||
            !binding.keys.matches(code, held.held())) {
            return;
        }
        event.call<void>("preventDefault");
        binding.owner.run(binding.action);
    }
};

Shortcuts Shortcuts::provide(const NodeRef& root, std::vector<std::string> active_scopes) {
    auto state = std::make_shared<State>();
    state->active_scopes.insert(active_scopes.begin(), active_scopes.end());
    Shortcuts shortcuts(state);
    provide_context(shortcuts);
    root.on_element([state](const val&) {
        if (state->listening) {
            return;
        }
        state->listening = true;
        // Capturing, so that no handler below can hide a key from the shortcuts.
        js::listen(
            document(), "keydown",
            [state](const val& event) {
                std::string code = state->key_down(event);
                auto bindings = state->document_bindings;
                for (const auto& binding : bindings) {
                    state->try_binding(*binding, code, event);
                }
            },
            true);
        js::listen(
            document(), "keyup", [state](const val& event) { state->held.release(code_of(event)); },
            true);
        // Key-ups that happen elsewhere never arrive.
        js::listen(val::global("window"), "blur", [state](const val&) { state->held.clear(); });
    });
    return shortcuts;
}

void Shortcuts::bind(std::string_view keys, std::string_view scope,
                     std::function<void()> action) const {
    m_state->document_bindings.push_back(std::make_shared<Binding>(Binding{
        KeyCombination::parse(keys), std::string(scope), Owner::current(), std::move(action)}));
}

void Shortcuts::bind(const NodeRef& target, std::string_view keys, std::string_view scope,
                     std::function<void()> action) const {
    auto binding = std::make_shared<Binding>(Binding{
        KeyCombination::parse(keys), std::string(scope), Owner::current(), std::move(action)});
    std::weak_ptr<State> weak = m_state;
    target.on_element([weak, binding](const val& element) {
        js::listen(element, "keydown", [weak, binding](const val& event) {
            if (auto state = weak.lock()) {
                std::string code = state->key_down(event);
                state->try_binding(*binding, code, event);
            }
        });
    });
}

}  // namespace tembra::webui
