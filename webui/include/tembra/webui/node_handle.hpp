#pragma once

// A DOM node as the layer holds it (Emscripten build only): a number in the page's node table
// rather than a script value, so that copying, keeping and dropping one costs no call into
// JavaScript. Copies share the table entry; the last one to go releases it.

#include <cstdint>

namespace tembra::webui::detail {

class NodeHandle {
public:
    NodeHandle() = default;
    // A new table entry, still empty: the caller queues what fills it.
    static NodeHandle allocate();

    NodeHandle(const NodeHandle& other) noexcept;
    NodeHandle(NodeHandle&& other) noexcept : m_id(other.m_id) { other.m_id = 0; }
    NodeHandle& operator=(NodeHandle other) noexcept {
        std::int32_t id = m_id;
        m_id = other.m_id;
        other.m_id = id;
        return *this;
    }
    ~NodeHandle();

    // The entry's number; 0 for no node.
    std::int32_t id() const { return m_id; }
    explicit operator bool() const { return m_id != 0; }
    friend bool operator==(const NodeHandle& a, const NodeHandle& b) { return a.m_id == b.m_id; }

private:
    explicit NodeHandle(std::int32_t id) : m_id(id) {}
    std::int32_t m_id = 0;
};

}  // namespace tembra::webui::detail
