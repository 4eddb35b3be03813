#pragma once

// The reactive core: signals, memos, effects and the owner tree. Plain C++, no page dependency.
//
//   auto root = create_root([] {
//       Signal<int> count{1};
//       ReadSignal<int> doubled = create_memo([=] { return count.get() * 2; });
//       create_effect([=] { std::printf("%d\n", doubled.get()); });  // prints 2
//       count.set(2);                                                // prints 4
//       on_cleanup([] { /* runs when root is disposed */ });
//   });
//   root.dispose();
//
// Reads inside a memo or effect are tracked automatically. Before a computation re-runs, its
// sources are unlinked, its owned children disposed and its cleanups run in reverse order, so each
// run may depend on different signals. Effects run at creation and after every write (at the end
// of the outermost batch() when batched). A computation that depends on itself, or effects that
// keep re-triggering each other, fail with the fatal error "cycle detected".

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "tembra/webui/inline_first_list.hpp"

namespace tembra::webui {

namespace detail {

struct Computation;

// Something that can be read and tracked: a signal or a memo's value.
struct SourceNode {
    InlineFirstList<Computation*> observers;
    std::uint64_t last_tracked_run = 0;

    SourceNode() = default;
    SourceNode(const SourceNode&) = delete;
    SourceNode& operator=(const SourceNode&) = delete;
    virtual ~SourceNode() = default;

    // Brings a memo's value up to date before it is read; signals are always current (and skip
    // the virtual call: list keys read thousands of them per change).
    void refresh() {
        if (computed) {
            refresh_computed();
        }
    }
    virtual void refresh_computed() {}
    bool computed = false;
    // Tells every observer that this value changed.
    void notify();
};

// A node of the owner tree: disposes its children and runs its cleanups when it goes away.
struct OwnerNode : std::enable_shared_from_this<OwnerNode> {
    // Where contexts are looked up next; weak, since a Root may outlive the owner it was made
    // under.
    std::weak_ptr<OwnerNode> parent;
    std::vector<std::shared_ptr<OwnerNode>> children;
    std::vector<std::function<void()>> cleanups;
    std::vector<std::pair<const void*, std::shared_ptr<void>>> contexts;
    bool disposed = false;

    OwnerNode() = default;
    OwnerNode(const OwnerNode&) = delete;
    OwnerNode& operator=(const OwnerNode&) = delete;
    virtual ~OwnerNode();

    // Disposes the children (last first) and runs the cleanups (last first).
    void clean();
    virtual void dispose();
    const std::shared_ptr<void>* find_context(const void* key) const;
};

enum class NodeState : std::uint8_t { Clean, Check, Dirty };

// An effect or a memo: a function re-run when what it read changes.
struct Computation : OwnerNode {
    InlineFirstList<std::shared_ptr<SourceNode>> sources;
    NodeState state = NodeState::Dirty;
    bool running = false;

    virtual bool is_effect() const = 0;
    // The body of one run, called with this node as owner and listener.
    virtual void run() = 0;
    // Called when this computation (a memo) gains a changed state, to pass the news on.
    virtual void mark_observers() {}

    void mark(NodeState new_state);
    void update_if_necessary();
    void execute();
    void unlink_sources();
    void dispose() override;
};

OwnerNode* current_owner();
void track(const std::shared_ptr<SourceNode>& source);
void after_write();
// Makes a node a child of the current owner (for disposal) and runs nothing.
void adopt(const std::shared_ptr<OwnerNode>& node);

template <typename T>
struct ValueNode : SourceNode {
    std::optional<T> value;
};

template <typename T>
struct SignalNode : ValueNode<T> {};

template <typename T>
struct MemoNode : Computation, ValueNode<T> {
    std::function<T()> compute;
    std::function<bool(const T&, const T&)> equal;

    MemoNode() { ValueNode<T>::computed = true; }
    bool is_effect() const override { return false; }
    void refresh_computed() override;
    void mark_observers() override {
        auto& observers = ValueNode<T>::observers;
        for (std::size_t i = 0; i < observers.size(); ++i) {
            observers[i]->mark(NodeState::Check);
        }
    }
    void run() override {
        T next = compute();
        if (ValueNode<T>::value && equal(*ValueNode<T>::value, next)) {
            return;
        }
        ValueNode<T>::value = std::move(next);
        // Direct observers must re-run; those further down only check again.
        auto& observers = ValueNode<T>::observers;
        for (std::size_t i = 0; i < observers.size(); ++i) {
            observers[i]->state = NodeState::Dirty;
        }
    }
};

void memo_refresh(Computation& memo);

template <typename T>
void MemoNode<T>::refresh_computed() {
    memo_refresh(*this);
}

struct EffectNode : Computation {
    bool is_effect() const override { return true; }
};

// The body lives in the node, not behind a std::function of its own.
template <typename F>
struct EffectOf final : EffectNode {
    explicit EffectOf(F body) : body(std::move(body)) {}
    void run() override { body(); }
    F body;
};

// Adopts the effect under the current owner and runs it for the first time.
void start_effect(const std::shared_ptr<EffectNode>& node);

template <typename T>
bool values_equal(const T& a, const T& b) {
    if constexpr (std::equality_comparable<T>) {
        return a == b;
    } else {
        return false;
    }
}

}  // namespace detail

// A read-only view of a signal or a memo. Copies refer to the same value.
template <typename T>
class ReadSignal {
public:
    // The current value; inside a computation the read is tracked.
    T get() const {
        m_node->refresh();
        detail::track(m_node);
        return *m_node->value;
    }
    T operator()() const { return get(); }
    // The current value without tracking, by reference: reading one field of a large value (a
    // list key, say) copies nothing. The reference follows later writes of the value.
    const T& get_untracked() const {
        m_node->refresh();
        return *m_node->value;
    }
    // Calls f with a reference to the current value (tracked), without copying it.
    template <typename F>
    decltype(auto) with(F&& f) const {
        m_node->refresh();
        detail::track(m_node);
        return std::forward<F>(f)(std::as_const(*m_node->value));
    }

    // Identity: two handles are equal when they refer to the same signal.
    friend bool operator==(const ReadSignal& a, const ReadSignal& b) {
        return a.m_node == b.m_node;
    }
    // The same for handles that are equal, and for no two handles that are not.
    const void* identity() const { return m_node.get(); }

    // Internal: wraps a node of the core.
    explicit ReadSignal(std::shared_ptr<detail::ValueNode<T>> node) : m_node(std::move(node)) {}

protected:
    std::shared_ptr<detail::ValueNode<T>> m_node;
};

// A writable reactive value. Copies refer to the same value (handle semantics).
template <typename T>
class Signal : public ReadSignal<T> {
public:
    explicit Signal(T initial) : ReadSignal<T>(std::make_shared<detail::SignalNode<T>>()) {
        this->m_node->value = std::move(initial);
    }

    // Replaces the value; readers re-run unless the new value equals the old one (when T has ==).
    void set(T value) const {
        if (detail::values_equal(*this->m_node->value, value)) {
            return;
        }
        *this->m_node->value = std::move(value);
        changed();
    }
    // Changes the value in place through f(T&); readers always re-run.
    template <typename F>
    void update(F&& f) const {
        std::forward<F>(f)(*this->m_node->value);
        changed();
    }
    ReadSignal<T> read_only() const { return *this; }

private:
    void changed() const {
        this->m_node->notify();
        detail::after_write();
    }
};

// A derived value computed on demand: any callable that reads signals.
template <typename T>
using Derived = std::function<T()>;

// A cached derived value; its readers re-run only when `equal` says the result changed.
template <typename F, typename Eq = std::equal_to<>>
auto create_memo(F compute, Eq equal = {}) {
    using T = std::decay_t<std::invoke_result_t<F&>>;
    auto node = std::make_shared<detail::MemoNode<T>>();
    node->compute = std::move(compute);
    node->equal = [equal](const T& a, const T& b) { return static_cast<bool>(equal(a, b)); };
    detail::adopt(node);
    node->update_if_necessary();
    return ReadSignal<T>(std::shared_ptr<detail::ValueNode<T>>(node, node.get()));
}

// Runs body now, and again whenever a signal it read changes, until its owner is disposed.
template <std::invocable F>
void create_effect(F body) {
    detail::start_effect(std::make_shared<detail::EffectOf<F>>(std::move(body)));
}

// Registers a callback that runs when the current owner is disposed or its computation re-runs.
void on_cleanup(std::function<void()> cleanup);

// Groups writes: effects run once, when the outermost batch ends.
void batch(const std::function<void()>& body);

// Runs f without tracking its reads.
template <typename F>
decltype(auto) untrack(F&& f);

// A handle on a place in the owner tree, kept by callbacks that run later (event handlers, tasks)
// so that they see the contexts and register their effects where they were created.
class Owner {
public:
    Owner() = default;
    // The owner in force now (empty outside any root).
    static Owner current();
    // Runs f with this owner as the current one and no tracking; f runs also when this owner is
    // gone (it then has no owner).
    void run(const std::function<void()>& f) const;
    bool alive() const;

private:
    explicit Owner(std::weak_ptr<detail::OwnerNode> node) : m_node(std::move(node)) {}
    std::weak_ptr<detail::OwnerNode> m_node;
};

// An owner with a lifetime of its own: disposed by dispose() or when the handle is destroyed, not
// by its parent. Its parent (the current owner at creation) is only where contexts are looked up.
class Root {
public:
    Root() = default;
    Root(Root&&) noexcept = default;
    Root& operator=(Root&& other) noexcept;
    ~Root();

    void dispose();

private:
    friend Root create_root(const std::function<void()>& body);
    std::shared_ptr<detail::OwnerNode> m_node;
};

// Runs body untracked under a new Root and returns it.
[[nodiscard]] Root create_root(const std::function<void()>& body);

namespace detail {
struct ListenerGuard {
    explicit ListenerGuard(Computation* listener);
    ~ListenerGuard();
    ListenerGuard(const ListenerGuard&) = delete;
    ListenerGuard& operator=(const ListenerGuard&) = delete;
    Computation* saved;
};
}  // namespace detail

template <typename F>
decltype(auto) untrack(F&& f) {
    detail::ListenerGuard guard(nullptr);
    return std::forward<F>(f)();
}

}  // namespace tembra::webui
