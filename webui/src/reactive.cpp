#include "tembra/webui/reactive.hpp"

#include "platform.hpp"
#include "tembra/webui/fatal.hpp"

namespace tembra::webui::detail {

namespace {

// Rounds of effects in one flush before the graph is taken to be cycling.
constexpr int max_flush_rounds = 1000;

struct Runtime {
    OwnerNode* owner = nullptr;
    Computation* listener = nullptr;
    std::uint64_t run_counter = 0;
    std::uint64_t current_run = 0;
    int batch_depth = 0;
    bool flushing = false;
    std::vector<std::shared_ptr<Computation>> queue;
    // The effects of the round being run; kept, with its storage, for the next round.
    std::vector<std::shared_ptr<Computation>> round;
};

Runtime& runtime() {
    static Runtime instance;
    return instance;
}

struct OwnerGuard {
    explicit OwnerGuard(OwnerNode* owner) : saved(runtime().owner) { runtime().owner = owner; }
    ~OwnerGuard() { runtime().owner = saved; }
    OwnerGuard(const OwnerGuard&) = delete;
    OwnerGuard& operator=(const OwnerGuard&) = delete;
    OwnerNode* saved;
};

struct RunGuard {
    RunGuard(Computation& node, std::uint64_t run) : node(node), saved(runtime().current_run) {
        node.running = true;
        runtime().current_run = run;
    }
    ~RunGuard() {
        node.running = false;
        runtime().current_run = saved;
    }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;
    Computation& node;
    std::uint64_t saved;
};

// One update of the graph for the platform (on the page: DOM operations are applied at its end).
struct UpdateGuard {
    UpdateGuard() { platform::begin_update(); }
    ~UpdateGuard() { platform::end_update(); }
    UpdateGuard(const UpdateGuard&) = delete;
    UpdateGuard& operator=(const UpdateGuard&) = delete;
};

struct FlushGuard {
    FlushGuard() { runtime().flushing = true; }
    ~FlushGuard() { runtime().flushing = false; }
    FlushGuard(const FlushGuard&) = delete;
    FlushGuard& operator=(const FlushGuard&) = delete;
};

struct BatchGuard {
    BatchGuard() { ++runtime().batch_depth; }
    ~BatchGuard() { --runtime().batch_depth; }
    BatchGuard(const BatchGuard&) = delete;
    BatchGuard& operator=(const BatchGuard&) = delete;
};

void flush() {
    Runtime& rt = runtime();
    if (rt.flushing || rt.batch_depth > 0 || rt.queue.empty()) {
        return;
    }
    UpdateGuard update;
    FlushGuard guard;
    int rounds = 0;
    while (!rt.queue.empty()) {
        if (++rounds > max_flush_rounds) {
            rt.queue.clear();
            fatal_error("cycle detected");
        }
        // The round is empty between rounds: the queue takes its storage.
        std::vector<std::shared_ptr<Computation>>& round = rt.round;
        round.swap(rt.queue);
        for (std::size_t i = 0; i < round.size(); ++i) {
            if (round[i]->disposed) {
                continue;
            }
            try {
                round[i]->update_if_necessary();
            } catch (const FatalError&) {
                // Reported already; it ends that effect's run, not the others'.
            } catch (...) {
                rt.queue.insert(rt.queue.begin(),
                                round.begin() + static_cast<std::ptrdiff_t>(i) + 1, round.end());
                round.clear();
                throw;
            }
        }
        round.clear();
    }
}

}  // namespace

void SourceNode::notify() {
    // Marking runs no computation, so no observer list changes while it is walked.
    for (std::size_t i = 0; i < observers.size(); ++i) {
        observers[i]->mark(NodeState::Dirty);
    }
}

OwnerNode::~OwnerNode() = default;

void OwnerNode::clean() {
    std::vector<std::shared_ptr<OwnerNode>> owned;
    owned.swap(children);
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        (*it)->dispose();
        (*it)->parent.reset();
    }
    std::vector<std::function<void()>> pending;
    pending.swap(cleanups);
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        (*it)();
    }
}

void OwnerNode::dispose() {
    if (disposed) {
        return;
    }
    disposed = true;
    clean();
    contexts.clear();
}

const std::shared_ptr<void>* OwnerNode::find_context(const void* key) const {
    for (const auto& [context_key, value] : contexts) {
        if (context_key == key) {
            return &value;
        }
    }
    std::shared_ptr<OwnerNode> next = parent.lock();
    // The parent outlives this call: its owner tree holds it while this node is in use.
    return next ? next->find_context(key) : nullptr;
}

void Computation::mark(NodeState new_state) {
    if (state >= new_state) {
        return;
    }
    bool was_clean = state == NodeState::Clean;
    state = new_state;
    if (!was_clean || disposed) {
        return;
    }
    if (is_effect()) {
        runtime().queue.push_back(std::static_pointer_cast<Computation>(shared_from_this()));
    } else {
        mark_observers();
    }
}

void Computation::update_if_necessary() {
    if (state == NodeState::Check) {
        // A source's refresh may dispose this node, which empties the list: index it and hold
        // each source while it refreshes.
        for (std::size_t i = 0; i < sources.size(); ++i) {
            std::shared_ptr<SourceNode> source = sources[i];
            source->refresh();
            if (state == NodeState::Dirty) {
                break;
            }
        }
    }
    if (state == NodeState::Dirty) {
        execute();
    } else {
        state = NodeState::Clean;
    }
}

void Computation::unlink_sources() {
    for (std::size_t i = 0; i < sources.size(); ++i) {
        sources[i]->observers.erase_one(this);
    }
    sources.clear();
}

void Computation::execute() {
    if (disposed) {
        state = NodeState::Clean;
        return;
    }
    // Keep this node alive even if the run disposes its owner.
    std::shared_ptr<OwnerNode> keep = shared_from_this();
    unlink_sources();
    clean();
    // Clean before running: a write during the run marks it again, so it runs once more.
    state = NodeState::Clean;
    // Writes made by the run take effect after it, never inside it.
    BatchGuard batched;
    RunGuard running(*this, ++runtime().run_counter);
    OwnerGuard owner(this);
    ListenerGuard listener(this);
    run();
}

void Computation::dispose() {
    if (disposed) {
        return;
    }
    unlink_sources();
    OwnerNode::dispose();
}

void memo_refresh(Computation& memo) {
    if (memo.running) {
        fatal_error("cycle detected");
    }
    memo.update_if_necessary();
}

OwnerNode* current_owner() {
    return runtime().owner;
}

void track(const std::shared_ptr<SourceNode>& source) {
    Runtime& rt = runtime();
    Computation* listener = rt.listener;
    if (listener == nullptr || listener->disposed) {
        return;
    }
    // Repeated reads in one run link once (reads interleaved with a nested run may link twice,
    // which is harmless).
    if (source->last_tracked_run == rt.current_run) {
        return;
    }
    source->last_tracked_run = rt.current_run;
    listener->sources.push_back(source);
    source->observers.push_back(listener);
}

void after_write() {
    flush();
}

void adopt(const std::shared_ptr<OwnerNode>& node) {
    OwnerNode* owner = runtime().owner;
    if (owner != nullptr) {
        node->parent = owner->weak_from_this();
        owner->children.push_back(node);
    }
}

ListenerGuard::ListenerGuard(Computation* listener) : saved(runtime().listener) {
    runtime().listener = listener;
}

ListenerGuard::~ListenerGuard() {
    runtime().listener = saved;
}

void provide_context(const void* key, std::shared_ptr<void> value) {
    OwnerNode* owner = runtime().owner;
    if (owner == nullptr) {
        fatal_error("context provided outside any owner");
    }
    for (auto& [context_key, stored] : owner->contexts) {
        if (context_key == key) {
            stored = std::move(value);
            return;
        }
    }
    owner->contexts.emplace_back(key, std::move(value));
}

const std::shared_ptr<void>* find_context(const void* key) {
    OwnerNode* owner = runtime().owner;
    return owner == nullptr ? nullptr : owner->find_context(key);
}

void start_effect(const std::shared_ptr<EffectNode>& node) {
    UpdateGuard update;
    adopt(node);
    node->execute();
    after_write();
}

void run_batched(const std::function<void()>& body) {
    UpdateGuard update;
    {
        BatchGuard guard;
        body();
    }
    flush();
}

void run_with_owner(OwnerNode* owner, const std::function<void()>& body) {
    OwnerGuard guard(owner);
    ListenerGuard listener(nullptr);
    body();
}

}  // namespace tembra::webui::detail

namespace tembra::webui {

void on_cleanup(std::function<void()> cleanup) {
    detail::OwnerNode* owner = detail::current_owner();
    if (owner != nullptr) {
        // Owners that have cleanups mostly have a few (a row's listeners, say).
        if (owner->cleanups.empty()) {
            owner->cleanups.reserve(4);
        }
        owner->cleanups.push_back(std::move(cleanup));
    }
}

void batch(const std::function<void()>& body) {
    detail::run_batched(body);
}

Owner Owner::current() {
    detail::OwnerNode* owner = detail::current_owner();
    return owner == nullptr ? Owner() : Owner(owner->weak_from_this());
}

void Owner::run(const std::function<void()>& f) const {
    std::shared_ptr<detail::OwnerNode> node = m_node.lock();
    detail::run_with_owner(node && !node->disposed ? node.get() : nullptr, f);
}

bool Owner::alive() const {
    std::shared_ptr<detail::OwnerNode> node = m_node.lock();
    return node && !node->disposed;
}

Root& Root::operator=(Root&& other) noexcept {
    if (this != &other) {
        dispose();
        m_node = std::move(other.m_node);
    }
    return *this;
}

Root::~Root() {
    dispose();
}

void Root::dispose() {
    if (m_node) {
        std::shared_ptr<detail::OwnerNode> node = std::move(m_node);
        node->dispose();
    }
}

Root create_root(const std::function<void()>& body) {
    Root root;
    root.m_node = std::make_shared<detail::OwnerNode>();
    if (detail::OwnerNode* parent = detail::current_owner()) {
        root.m_node->parent = parent->weak_from_this();
    }
    detail::UpdateGuard update;
    detail::run_with_owner(root.m_node.get(), body);
    return root;
}

}  // namespace tembra::webui
