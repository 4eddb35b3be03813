#pragma once

// A list that keeps its first element in place and the rest on the heap. Most reactive nodes have
// one observer and one source: reaching it then touches no memory beyond the node itself, which
// matters when a change visits one cold row among thousands.

#include <cstddef>
#include <utility>
#include <vector>

namespace tembra::webui::detail {

template <typename T>
class InlineFirstList {
public:
    std::size_t size() const { return m_rest.size() + (m_has_first ? 1 : 0); }
    T& operator[](std::size_t index) { return index == 0 ? m_first : m_rest[index - 1]; }

    void push_back(T value) {
        if (m_has_first) {
            m_rest.push_back(std::move(value));
        } else {
            m_first = std::move(value);
            m_has_first = true;
        }
    }

    // Removes the first element equal to value, if any, by moving the last one into its place;
    // order is not kept.
    void erase_one(const T& value) {
        std::size_t count = size();
        std::size_t index = 0;
        while (index < count && !((*this)[index] == value)) {
            ++index;
        }
        if (index == count) {
            return;
        }
        if (m_rest.empty()) {
            m_first = T{};
            m_has_first = false;
            return;
        }
        if (index != count - 1) {
            (*this)[index] = std::move(m_rest.back());
        }
        m_rest.pop_back();
    }

    void clear() {
        m_first = T{};
        m_has_first = false;
        m_rest.clear();
    }

private:
    T m_first{};
    bool m_has_first = false;
    std::vector<T> m_rest;
};

}  // namespace tembra::webui::detail
