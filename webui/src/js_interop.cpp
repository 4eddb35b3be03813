#include "js_interop.hpp"

#include <emscripten/emscripten.h>

#include <vector>

#include "dom_queue.hpp"
#include "tembra/webui/fatal.hpp"
#include "tembra/webui/reactive.hpp"

using emscripten::EM_VAL;

// clang-format off
EM_JS(EM_VAL, tembra_make_function, (int id), {
    return Emval.toHandle(function(argument) { _tembra_webui_dispatch(id, Emval.toHandle(argument)); });
});
// clang-format on

namespace tembra::webui::detail::js {

namespace {

using Handler = std::function<void(const val&)>;

// Handlers by id. A released id is reused only once the queue has been applied since: until then
// a queued removal may still fire an event (a blur, say) at the listener that holds it.
struct CallbackTable {
    std::vector<Handler> handlers;
    std::vector<int> free_ids;
    std::vector<int> released_ids;
};

void reuse_released_ids();

CallbackTable& table() {
    static CallbackTable instance;
    static const bool hooked = (dom::set_applied_hook(reuse_released_ids), true);
    (void)hooked;
    return instance;
}

void reuse_released_ids() {
    CallbackTable& t = table();
    t.free_ids.insert(t.free_ids.end(), t.released_ids.begin(), t.released_ids.end());
    t.released_ids.clear();
}

int add_handler(Handler handler) {
    CallbackTable& t = table();
    if (!t.free_ids.empty()) {
        int id = t.free_ids.back();
        t.free_ids.pop_back();
        t.handlers[static_cast<std::size_t>(id)] = std::move(handler);
        return id;
    }
    t.handlers.push_back(std::move(handler));
    return static_cast<int>(t.handlers.size() - 1);
}

void release_handler(int id) {
    CallbackTable& t = table();
    t.handlers[static_cast<std::size_t>(id)] = nullptr;
    t.released_ids.push_back(id);
}

Node create(dom::Op op, std::string_view content) {
    Node node = Node::allocate();
    dom::Text text = dom::text(content);
    dom::emit(op, node.id(), text);
    return node;
}

}  // namespace

Node create_element(std::string_view tag) {
    return create(dom::Op::CreateElement, tag);
}

Node create_svg_element(std::string_view tag) {
    return create(dom::Op::CreateSvgElement, tag);
}

Node create_text(std::string_view text) {
    return create(dom::Op::CreateText, text);
}

Node create_fragment() {
    Node node = Node::allocate();
    dom::emit(dom::Op::CreateFragment, node.id());
    return node;
}

Node adopt(const val& value) {
    Node node = Node::allocate();
    dom::emit(dom::Op::Adopt, node.id(), dom::hold(value));
    return node;
}

val node_value(const Node& node) {
    return dom::node_value(node.id());
}

void set_attribute(const Node& element, std::string_view name, std::string_view value) {
    dom::Text name_text = dom::text(name);
    dom::Text value_text = dom::text(value);
    dom::emit(dom::Op::SetAttribute, element.id(), name_text, value_text);
}

void remove_attribute(const Node& element, std::string_view name) {
    dom::Text name_text = dom::text(name);
    dom::emit(dom::Op::RemoveAttribute, element.id(), name_text);
}

void set_property(const Node& element, std::string_view name, std::string_view value) {
    dom::Text name_text = dom::text(name);
    dom::Text value_text = dom::text(value);
    dom::emit(dom::Op::SetProperty, element.id(), name_text, value_text);
}

void set_property(const Node& element, std::string_view name, bool value) {
    dom::Text name_text = dom::text(name);
    dom::emit(dom::Op::SetBoolProperty, element.id(), name_text, value ? 1 : 0);
}

void set_property(const Node& element, std::string_view name, const val& value) {
    dom::Text name_text = dom::text(name);
    dom::emit(dom::Op::SetValueProperty, element.id(), name_text, dom::hold(value));
}

void set_text(const Node& node, std::string_view text) {
    dom::Text content = dom::text(text);
    dom::emit(dom::Op::SetText, node.id(), content);
}

void toggle_class(const Node& element, std::string_view name, bool present) {
    dom::Text name_text = dom::text(name);
    dom::emit(dom::Op::ToggleClass, element.id(), name_text, present ? 1 : 0);
}

void set_style(const Node& element, std::string_view property, std::string_view value) {
    dom::Text property_text = dom::text(property);
    dom::Text value_text = dom::text(value);
    dom::emit(dom::Op::SetStyle, element.id(), property_text, value_text);
}

void append_child(const Node& parent, const Node& node) {
    dom::emit(dom::Op::Append, parent.id(), node.id());
}

void insert_before(const Node& node, const Node& before) {
    dom::emit(dom::Op::InsertBefore, node.id(), before.id());
}

void remove_node(const Node& node) {
    dom::emit(dom::Op::Remove, node.id());
}

// Registers handler to run guarded, batched, under the current owner, until that owner goes.
int register_handler(Handler handler) {
    Owner owner = Owner::current();
    int id = add_handler([owner, handler = std::move(handler)](const val& argument) {
        run_guarded([&] { owner.run([&] { batch([&] { handler(argument); }); }); });
    });
    on_cleanup([id] { release_handler(id); });
    return id;
}

val make_function(Handler handler) {
    return val::take_ownership(tembra_make_function(register_handler(std::move(handler))));
}

void add_element_listener(const Node& element, std::string_view event, Handler handler) {
    int id = register_handler(std::move(handler));
    dom::Text name = dom::text(event);
    dom::emit(dom::Op::Listen, element.id(), name, id);
}

void listen(const val& target, std::string_view event, Handler handler, bool capture) {
    val function = make_function(std::move(handler));
    val name(std::string{event});
    target.call<void>("addEventListener", name, function, capture);
    on_cleanup([target, name, function, capture] {
        target.call<void>("removeEventListener", name, function, capture);
    });
}

}  // namespace tembra::webui::detail::js

extern "C" EMSCRIPTEN_KEEPALIVE void tembra_webui_dispatch(int id, EM_VAL argument_handle) {
    using namespace tembra::webui::detail::js;
    val argument = val::take_ownership(argument_handle);
    CallbackTable& t = table();
    if (id < 0 || static_cast<std::size_t>(id) >= t.handlers.size() ||
        !t.handlers[static_cast<std::size_t>(id)]) {
        return;
    }
    // A copy: the handler may release its own slot while it runs.
    Handler handler = t.handlers[static_cast<std::size_t>(id)];
    handler(argument);
}
