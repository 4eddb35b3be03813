/*
 * Builds the page's DOM by queuing operations on numbered node entries, and lets script functions
 * call back into C++ handlers. Handlers sit in a table of slots with generations. add_handler
 * fills a slot, and make_function and add_element_listener pass the slot and generation to the
 * page and release them in the current owner's cleanup. When the page calls back,
 * tembra_webui_dispatch looks the pair up and runs the handler guarded, batched, under the owner
 * current at registration. Creators allocate the node's entry before emitting the op that names
 * it, so later queued ops can name the node too.
 */
#include "js_interop.hpp"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "dom_queue.hpp"
#include "tembra/webui/fatal.hpp"
#include "tembra/webui/reactive.hpp"

using emscripten::EM_VAL;

// clang-format off
EM_JS(EM_VAL, tembra_make_function, (int slot, int generation), {
    return Emval.toHandle(function(argument) { _tembra_webui_dispatch(slot, generation, Emval.toHandle(argument)); });
});
// clang-format on

namespace tembra::webui::detail::js {

namespace {

using Handler = std::function<void(const val&)>;

// A handler with the owner it runs under.
struct Registered {
    // The owner current at registration; if it has been disposed by the time of a call, Owner::run
    // runs the handler with no owner.
    Owner owner;
    Handler handler;
};

struct HandlerId {
    std::int32_t slot;
    std::uint32_t generation;
};

// Handlers by slot. A released slot is taken again under a new generation, and a call must name
// both: a page script may keep an element or a function after its handler was released, and what
// it fires then must find no handler rather than someone else's. (A slot's 2^32 generations
// outlast any session.)
struct CallbackTable {
    struct Slot {
        // Starts at 0 and is raised before each use, so a filled slot's generation is never 0.
        std::uint32_t generation = 0;
        std::optional<Registered> registered;
    };
    std::vector<Slot> slots;
    // Indices of released slots, taken back last in, first out.
    std::vector<std::int32_t> free;

    // Null for a negative or out-of-range slot, a generation that differs, or an empty slot; e.g.
    // slot 3 reused at generation 3 makes a stale call naming (3, 2) find nothing.
    const Registered* find(HandlerId id) const {
        if (id.slot < 0 || static_cast<std::size_t>(id.slot) >= slots.size()) {
            return nullptr;
        }
        const Slot& slot = slots[static_cast<std::size_t>(id.slot)];
        return slot.generation == id.generation && slot.registered ? &*slot.registered : nullptr;
    }
};

CallbackTable& table() {
    static CallbackTable instance;
    return instance;
}

// Adds handler, to run guarded, batched, under the owner current now; the caller releases it.
HandlerId add_handler(Handler handler) {
    CallbackTable& t = table();
    // The index a new slot would get; replaced when a freed slot exists. With 5 slots and none
    // free, the handler gets slot 5, generation 1.
    std::int32_t slot = static_cast<std::int32_t>(t.slots.size());
    if (t.free.empty()) {
        t.slots.emplace_back();
    } else {
        slot = t.free.back();
        t.free.pop_back();
    }
    CallbackTable::Slot& entry = t.slots[static_cast<std::size_t>(slot)];
    // Raised before filling, so the new id differs from every id given out for this slot before.
    ++entry.generation;
    entry.registered.emplace(Registered{Owner::current(), std::move(handler)});
    return {slot, entry.generation};
}

void release_handler(HandlerId id) {
    CallbackTable& t = table();
    // Only a live id releases: a second release or a stale id finds nothing, so no slot enters
    // free twice.
    if (t.find(id) != nullptr) {
        t.slots[static_cast<std::size_t>(id.slot)].registered.reset();
        t.free.push_back(id.slot);
    }
}

template <dom::Op op>
Node create(std::string_view content) {
    Node node = Node::allocate();
    dom::Text text = dom::text(content);
    dom::emit<op>(node.id(), text);
    return node;
}

}  // namespace

Node create_element(std::string_view tag) {
    return create<dom::Op::CreateElement>(tag);
}

Node create_svg_element(std::string_view tag) {
    return create<dom::Op::CreateSvgElement>(tag);
}

Node create_text(std::string_view text) {
    return create<dom::Op::CreateText>(text);
}

Node create_fragment() {
    Node node = Node::allocate();
    dom::emit<dom::Op::CreateFragment>(node.id());
    return node;
}

// Gives a node from outside its own entry, so queued ops can name it like a built one.
Node adopt(const val& value) {
    Node node = Node::allocate();
    dom::emit<dom::Op::Adopt>(node.id(), dom::hold(value));
    return node;
}

val node_value(const Node& node) {
    return dom::node_value(node.id());
}

void set_attribute(const Node& element, std::string_view name, std::string_view value) {
    dom::Text name_text = dom::text(name);
    dom::Text value_text = dom::text(value);
    dom::emit<dom::Op::SetAttribute>(element.id(), name_text, value_text);
}

void remove_attribute(const Node& element, std::string_view name) {
    dom::Text name_text = dom::text(name);
    dom::emit<dom::Op::RemoveAttribute>(element.id(), name_text);
}

void set_property(const Node& element, std::string_view name, std::string_view value) {
    dom::Text name_text = dom::text(name);
    dom::Text value_text = dom::text(value);
    dom::emit<dom::Op::SetProperty>(element.id(), name_text, value_text);
}

void set_property(const Node& element, std::string_view name, bool value) {
    dom::Text name_text = dom::text(name);
    // The flag travels in the op as 1 or 0.
    dom::emit<dom::Op::SetBoolProperty>(element.id(), name_text, value ? 1 : 0);
}

void set_property(const Node& element, std::string_view name, const val& value) {
    dom::Text name_text = dom::text(name);
    dom::emit<dom::Op::SetValueProperty>(element.id(), name_text, dom::hold(value));
}

void set_text(const Node& node, std::string_view text) {
    dom::Text content = dom::text(text);
    dom::emit<dom::Op::SetText>(node.id(), content);
}

void toggle_class(const Node& element, std::string_view name, bool present) {
    dom::Text name_text = dom::text(name);
    dom::emit<dom::Op::ToggleClass>(element.id(), name_text, present ? 1 : 0);
}

void set_style(const Node& element, std::string_view property, std::string_view value) {
    dom::Text property_text = dom::text(property);
    dom::Text value_text = dom::text(value);
    dom::emit<dom::Op::SetStyle>(element.id(), property_text, value_text);
}

void append_child(const Node& parent, const Node& node) {
    dom::emit<dom::Op::Append>(parent.id(), node.id());
}

void insert_before(const Node& node, const Node& before) {
    dom::emit<dom::Op::InsertBefore>(node.id(), before.id());
}

void remove_node(const Node& node) {
    dom::emit<dom::Op::Remove>(node.id());
}

val make_function(Handler handler) {
    HandlerId id = add_handler(std::move(handler));
    // With no current owner, on_cleanup keeps nothing, so the handler is never released.
    on_cleanup([id] { release_handler(id); });
    return val::take_ownership(
        tembra_make_function(id.slot, static_cast<std::int32_t>(id.generation)));
}

void add_element_listener(const Node& element, std::string_view event, Handler handler,
                          bool capture) {
    HandlerId id = add_handler(std::move(handler));
    // An entry of its own for the listener's record, named by Listen and again by Unlisten; the
    // cleanup lambda holds a copy, so the entry stays allocated until that lambda is gone.
    Node record = Node::allocate();
    dom::Text name = dom::text(event);
    dom::emit<dom::Op::Listen>(element.id(), name, id.slot,
                               static_cast<std::int32_t>(id.generation), capture ? 1 : 0,
                               record.id());
    // The record's entry is released with this cleanup, after Unlisten has read it.
    on_cleanup([id, record] {
        // Released first: an event fired before the queued Unlisten reaches the page finds no
        // handler.
        release_handler(id);
        dom::emit<dom::Op::Unlisten>(record.id());
    });
}

void listen(const val& target, std::string_view event, Handler handler, bool capture) {
    // The adopted handle is temporary; its destructor queues the entry's Release after the Listen
    // op that names it.
    add_element_listener(adopt(target), event, std::move(handler), capture);
}

}  // namespace tembra::webui::detail::js

extern "C" EMSCRIPTEN_KEEPALIVE void tembra_webui_dispatch(int slot, int generation,
                                                           EM_VAL argument_handle) {
    using namespace tembra::webui::detail::js;
    // Taken first, so the argument handle is released even when no handler is found.
    val argument = val::take_ownership(argument_handle);
    const Registered* found = table().find({slot, static_cast<std::uint32_t>(generation)});
    if (found == nullptr) {
        return;
    }
    // A copy: the handler may release itself while it runs.
    Registered registered = *found;
    tembra::webui::run_guarded([&] {
        // batch holds the handler's writes and flushes them once it returns.
        registered.owner.run([&] { tembra::webui::batch([&] { registered.handler(argument); }); });
    });
}
