/*
 * Builds page views on top of the queued DOM operations. Element methods queue operations on one
 * node and return the element for chaining; the forms that take a function create an effect that
 * writes the value again on each run. A View is a list of node handles that can be appended to a
 * parent or inserted before a node. show swaps branches behind a text marker, each branch under
 * its own root. mount builds an app's view under a root and appends it to a parent. Reads of
 * script values flush the queue first, so they see the nodes built so far.
 */
#include "tembra/webui/dom.hpp"

#include <utility>

#include "dom_queue.hpp"
#include "drop_view.hpp"
#include "js_interop.hpp"
#include "tembra/webui/fatal.hpp"

namespace tembra::webui {

namespace js = detail::js;

const val& document() {
    static const val instance = val::global("document");
    // Flushes on every call, not only the first, so a caller reading the document sees the
    // operations queued so far.
    detail::dom::flush();
    return instance;
}

std::string event_target_value(const val& event) {
    // The target may be a node built by queued operations, so the queue is applied before its
    // value is read.
    detail::dom::flush();
    return event["target"]["value"].as<std::string>();
}

View::View(Element element) {
    m_nodes.push_back(element.handle());
}

void View::add(const View& other) {
    m_nodes.insert(m_nodes.end(), other.m_nodes.begin(), other.m_nodes.end());
}

void View::append_to(const detail::NodeHandle& parent) const {
    for (const detail::NodeHandle& node : m_nodes) {
        js::append_child(parent, node);
    }
}

void View::insert_before(const detail::NodeHandle& before) const {
    for (const detail::NodeHandle& node : m_nodes) {
        js::insert_before(node, before);
    }
}

View text(std::string_view content) {
    View view;
    view.add(js::create_text(content));
    return view;
}

View text(std::function<std::string()> content) {
    // The node starts empty, and each run of the effect sets its whole text from content().
    js::Node node = js::create_text("");
    create_effect([node, content = std::move(content)] { js::set_text(node, content()); });
    View view;
    view.add(std::move(node));
    return view;
}

Element Element::html(std::string_view tag) {
    return Element(js::create_element(tag));
}

Element Element::svg(std::string_view tag) {
    return Element(js::create_svg_element(tag));
}

val Element::node() const {
    return js::node_value(m_node);
}

Element& Element::attr(std::string_view name, std::string_view value) {
    js::set_attribute(m_node, name, value);
    return *this;
}

Element& Element::attr(std::string_view name, std::function<std::optional<std::string>()> value) {
    create_effect([node = m_node, name = std::string(name), value = std::move(value)] {
        std::optional<std::string> current = value();
        // An empty optional removes the attribute rather than setting it to an empty string.
        if (current) {
            js::set_attribute(node, name, *current);
        } else {
            js::remove_attribute(node, name);
        }
    });
    return *this;
}

Element& Element::prop(std::string_view name, const val& value) {
    js::set_property(m_node, name, value);
    return *this;
}

Element& Element::prop(std::string_view name, std::function<std::string()> value) {
    // Written on every run, also when unchanged: the user may have typed something else since.
    create_effect([node = m_node, name = std::string(name), value = std::move(value)] {
        js::set_property(node, name, std::string_view(value()));
    });
    return *this;
}

Element& Element::prop(std::string_view name, std::function<bool()> value) {
    create_effect([node = m_node, name = std::string(name), value = std::move(value)] {
        js::set_property(node, name, value());
    });
    return *this;
}

Element& Element::class_name(std::string_view classes) {
    // Sets the whole class attribute, replacing any classes already on it, including names that
    // class_if toggled.
    js::set_attribute(m_node, "class", classes);
    return *this;
}

Element& Element::class_if(std::string_view name, std::function<bool()> present) {
    create_effect([node = m_node, name = std::string(name), present = std::move(present)] {
        js::toggle_class(node, name, present());
    });
    return *this;
}

Element& Element::style(std::string_view property, std::string_view value) {
    js::set_style(m_node, property, value);
    return *this;
}

Element& Element::style(std::string_view property, std::function<std::string()> value) {
    create_effect([node = m_node, property = std::string(property), value = std::move(value)] {
        js::set_style(node, property, value());
    });
    return *this;
}

Element& Element::on(std::string_view event, std::function<void(const val& event)> handler) {
    js::add_element_listener(m_node, event, std::move(handler));
    return *this;
}

Element& Element::child(const View& view) {
    view.append_to(m_node);
    return *this;
}

Element& Element::text(std::string_view content) {
    js::append_child(m_node, js::create_text(content));
    return *this;
}

Element& Element::text(std::function<std::string()> content) {
    return child(webui::text(std::move(content)));
}

Element& Element::ref(const NodeRef& reference) {
    // node() flushes the queue, so the element exists on the page before the reference's callbacks
    // get it.
    reference.set(node());
    return *this;
}

// Shared by every copy of a NodeRef through m_state, so a copy captured elsewhere sees the element
// once it is set.
struct NodeRef::State {
    std::optional<val> element;
    std::vector<std::pair<int, std::function<void(const val&)>>> callbacks;
    int next_id = 0;
};

NodeRef::NodeRef() : m_state(std::make_shared<State>()) {}

std::optional<val> NodeRef::get() const {
    detail::dom::flush();
    return m_state->element;
}

void NodeRef::on_element(std::function<void(const val& element)> callback) const {
    // Each callback gets its own id, so its cleanup removes only that entry; ids are never reused.
    int id = m_state->next_id++;
    // Elements may arrive while another owner builds them; the callback runs under its own.
    Owner owner = Owner::current();
    callback = [owner, callback = std::move(callback)](const val& element) {
        owner.run([&] { callback(element); });
    };
    m_state->callbacks.emplace_back(id, callback);
    // The cleanup holds only a weak pointer, so it does not keep the state alive; once the state
    // is gone there is nothing to remove.
    std::weak_ptr<State> weak = m_state;
    on_cleanup([weak, id] {
        if (auto state = weak.lock()) {
            std::erase_if(state->callbacks, [id](const auto& entry) { return entry.first == id; });
        }
    });
    // An element set before this call is passed at once, so the callback gets the element whether
    // it was registered before or after set().
    if (m_state->element) {
        detail::dom::flush();
        val element = *m_state->element;
        callback(element);
    }
}

void NodeRef::set(const val& element) const {
    m_state->element = element;
    // Iterates over a copy, because a callback may add or remove callbacks while the loop runs.
    auto callbacks = m_state->callbacks;
    for (const auto& [id, callback] : callbacks) {
        callback(element);
    }
}

void detail::drop_view(Root& owner, const std::vector<NodeHandle>& nodes) {
    for (const NodeHandle& node : nodes) {
        js::remove_node(node);
    }
    owner.dispose();
}

View show(std::function<bool()> when, std::function<View()> then, std::function<View()> otherwise) {
    struct State {
        Root branch;
        std::vector<detail::NodeHandle> nodes;
        js::Node marker = js::create_text("");
        // Where the first run, made while show() builds, puts its nodes.
        View* first_run = nullptr;
    };
    auto state = std::make_shared<State>();
    // Disposes the current branch when the enclosing owner cleans up.
    on_cleanup([state] { state->branch.dispose(); });
    ReadSignal<bool> condition = create_memo([when = std::move(when)] { return when(); });

    View initial;
    state->first_run = &initial;
    create_effect([state, condition, then = std::move(then), otherwise = std::move(otherwise)] {
        bool truth = condition.get();
        // The branch is built untracked, so only condition makes this effect run again, not what
        // then() or otherwise() read.
        untrack([&] {
            detail::drop_view(state->branch, state->nodes);
            View built;
            // Each branch gets a fresh root; drop_view disposes it on the next run, before the new
            // one is built.
            state->branch = create_root([&] {
                if (truth) {
                    built = then();
                } else if (otherwise) {
                    built = otherwise();
                }
            });
            state->nodes = built.nodes();
            // On the run made during show(), the view has no parent yet, so its nodes join
            // initial. Later runs insert before the marker, which is on the page by then.
            if (state->first_run != nullptr) {
                state->first_run->add(built);
            } else {
                built.insert_before(state->marker);
            }
        });
    });
    // initial is a local variable, so later runs must not reach it through this pointer.
    state->first_run = nullptr;
    // The marker goes after the first branch's nodes, so later branches inserted before it land in
    // the same place.
    initial.add(state->marker);
    return initial;
}

Root mount(const val& parent, const std::function<View()>& app) {
    Root root;
    run_guarded([&] { root = create_root([&] { app().append_to(js::adopt(parent)); }); });
    return root;
}

void mount_to_body(const std::function<View()>& app) {
    // The page's view lives as long as the page.
    static std::vector<Root> mounted;
    run_guarded([&] {
        val body = document()["body"];
        // The body is missing when the script runs before the body has been parsed.
        if (body.isNull() || body.isUndefined()) {
            fatal_error("document has no body");
        }
        mounted.push_back(mount(body, app));
    });
}

}  // namespace tembra::webui
