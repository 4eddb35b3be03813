#include "js_interop.hpp"

#include <emscripten/emscripten.h>

#include <vector>

#include "tembra/webui/fatal.hpp"
#include "tembra/webui/reactive.hpp"

using emscripten::EM_VAL;

// clang-format off
EM_JS(EM_VAL, tembra_create_element, (const char* tag, int size), {
    return Emval.toHandle(document.createElement(UTF8ToString(tag, size)));
});
EM_JS(EM_VAL, tembra_create_svg_element, (const char* tag, int size), {
    return Emval.toHandle(document.createElementNS("http://www.w3.org/2000/svg", UTF8ToString(tag, size)));
});
EM_JS(EM_VAL, tembra_create_text, (const char* text, int size), {
    return Emval.toHandle(document.createTextNode(UTF8ToString(text, size)));
});
EM_JS(void, tembra_set_attribute, (EM_VAL element, const char* name, int name_size, const char* value, int value_size), {
    Emval.toValue(element).setAttribute(UTF8ToString(name, name_size), UTF8ToString(value, value_size));
});
EM_JS(void, tembra_remove_attribute, (EM_VAL element, const char* name, int name_size), {
    Emval.toValue(element).removeAttribute(UTF8ToString(name, name_size));
});
EM_JS(void, tembra_set_string_property, (EM_VAL element, const char* name, int name_size, const char* value, int value_size), {
    Emval.toValue(element)[UTF8ToString(name, name_size)] = UTF8ToString(value, value_size);
});
EM_JS(void, tembra_set_bool_property, (EM_VAL element, const char* name, int name_size, int value), {
    Emval.toValue(element)[UTF8ToString(name, name_size)] = value !== 0;
});
EM_JS(void, tembra_set_text, (EM_VAL node, const char* text, int size), {
    Emval.toValue(node).nodeValue = UTF8ToString(text, size);
});
EM_JS(void, tembra_toggle_class, (EM_VAL element, const char* name, int size, int present), {
    Emval.toValue(element).classList.toggle(UTF8ToString(name, size), present !== 0);
});
EM_JS(void, tembra_set_style, (EM_VAL element, const char* property, int property_size, const char* value, int value_size), {
    Emval.toValue(element).style.setProperty(UTF8ToString(property, property_size), UTF8ToString(value, value_size));
});
EM_JS(void, tembra_insert_before, (EM_VAL parent, EM_VAL node, EM_VAL before), {
    Emval.toValue(parent).insertBefore(Emval.toValue(node), Emval.toValue(before));
});
EM_JS(void, tembra_append_child, (EM_VAL parent, EM_VAL node), {
    Emval.toValue(parent).appendChild(Emval.toValue(node));
});
EM_JS(void, tembra_remove_node, (EM_VAL node), {
    Emval.toValue(node).remove();
});
EM_JS(EM_VAL, tembra_make_function, (int id), {
    return Emval.toHandle(function(argument) { _tembra_webui_dispatch(id, Emval.toHandle(argument)); });
});
EM_JS(void, tembra_add_listener, (EM_VAL element, const char* event, int size, int id), {
    Emval.toValue(element).addEventListener(UTF8ToString(event, size), function(argument) {
        _tembra_webui_dispatch(id, Emval.toHandle(argument));
    });
});
// clang-format on

namespace tembra::webui::detail::js {

namespace {

using Handler = std::function<void(const val&)>;

struct CallbackTable {
    std::vector<Handler> handlers;
    std::vector<int> free_ids;
};

CallbackTable& table() {
    static CallbackTable instance;
    return instance;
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
    t.free_ids.push_back(id);
}

int size_of(std::string_view text) {
    return static_cast<int>(text.size());
}

}  // namespace

val create_element(std::string_view tag) {
    return val::take_ownership(tembra_create_element(tag.data(), size_of(tag)));
}

val create_svg_element(std::string_view tag) {
    return val::take_ownership(tembra_create_svg_element(tag.data(), size_of(tag)));
}

val create_text(std::string_view text) {
    return val::take_ownership(tembra_create_text(text.data(), size_of(text)));
}

val create_fragment() {
    return val::global("document").call<val>("createDocumentFragment");
}

void set_attribute(const val& element, std::string_view name, std::string_view value) {
    tembra_set_attribute(element.as_handle(), name.data(), size_of(name), value.data(),
                         size_of(value));
}

void remove_attribute(const val& element, std::string_view name) {
    tembra_remove_attribute(element.as_handle(), name.data(), size_of(name));
}

void set_property(const val& element, std::string_view name, std::string_view value) {
    tembra_set_string_property(element.as_handle(), name.data(), size_of(name), value.data(),
                               size_of(value));
}

void set_property(const val& element, std::string_view name, bool value) {
    tembra_set_bool_property(element.as_handle(), name.data(), size_of(name), value ? 1 : 0);
}

void set_text(const val& node, std::string_view text) {
    tembra_set_text(node.as_handle(), text.data(), size_of(text));
}

void toggle_class(const val& element, std::string_view name, bool present) {
    tembra_toggle_class(element.as_handle(), name.data(), size_of(name), present ? 1 : 0);
}

void set_style(const val& element, std::string_view property, std::string_view value) {
    tembra_set_style(element.as_handle(), property.data(), size_of(property), value.data(),
                     size_of(value));
}

void insert_before(const val& parent, const val& node, const val& before) {
    tembra_insert_before(parent.as_handle(), node.as_handle(), before.as_handle());
}

void append_child(const val& parent, const val& node) {
    tembra_append_child(parent.as_handle(), node.as_handle());
}

void remove_node(const val& node) {
    tembra_remove_node(node.as_handle());
}

val parent_node(const val& node) {
    return node["parentNode"];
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

void add_element_listener(const val& element, std::string_view event, Handler handler) {
    tembra_add_listener(element.as_handle(), event.data(), size_of(event),
                        register_handler(std::move(handler)));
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
