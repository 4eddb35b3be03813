#include "tembra/webui/node_handle.hpp"

#include <vector>

#include "dom_queue.hpp"

namespace tembra::webui::detail {

namespace {

// Reference counts by entry; entry 0 stands for no node. A released entry is reused at once: its
// release is queued before anything that fills it again.
struct NodeTable {
    std::vector<std::uint32_t> counts{0};
    std::vector<std::int32_t> free;
};

NodeTable& table() {
    static NodeTable instance;
    return instance;
}

}  // namespace

NodeHandle NodeHandle::allocate() {
    NodeTable& t = table();
    if (!t.free.empty()) {
        std::int32_t id = t.free.back();
        t.free.pop_back();
        t.counts[static_cast<std::size_t>(id)] = 1;
        return NodeHandle(id);
    }
    t.counts.push_back(1);
    return NodeHandle(static_cast<std::int32_t>(t.counts.size() - 1));
}

NodeHandle::NodeHandle(const NodeHandle& other) noexcept : m_id(other.m_id) {
    if (m_id != 0) {
        ++table().counts[static_cast<std::size_t>(m_id)];
    }
}

NodeHandle::~NodeHandle() {
    if (m_id != 0 && --table().counts[static_cast<std::size_t>(m_id)] == 0) {
        table().free.push_back(m_id);
        dom::emit<dom::Op::Release>(m_id);
    }
}

}  // namespace tembra::webui::detail
