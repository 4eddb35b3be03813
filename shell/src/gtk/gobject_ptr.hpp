#pragma once

// Owns one reference to a GObject. The tag says whether construction adopts a reference the
// caller already holds (a "new" or "full transfer" result) or adds one of its own.

#include <glib-object.h>

#include <utility>

namespace tembra::shell::gtk {

enum class Ownership { Adopt, AddRef };

template <typename T>
class GObjectPtr {
public:
    GObjectPtr() = default;
    GObjectPtr(T* object, Ownership ownership) : m_object(object) {
        if (m_object && ownership == Ownership::AddRef)
            g_object_ref(m_object);
    }
    GObjectPtr(const GObjectPtr&) = delete;
    GObjectPtr& operator=(const GObjectPtr&) = delete;
    GObjectPtr(GObjectPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    GObjectPtr& operator=(GObjectPtr&& other) noexcept {
        if (this != &other) {
            reset();
            m_object = std::exchange(other.m_object, nullptr);
        }
        return *this;
    }
    ~GObjectPtr() { reset(); }

    void reset() {
        if (auto* object = std::exchange(m_object, nullptr))
            g_object_unref(object);
    }
    T* get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};

template <typename T>
GObjectPtr<T> adopt(T* object) {
    return GObjectPtr<T>(object, Ownership::Adopt);
}

}  // namespace tembra::shell::gtk
