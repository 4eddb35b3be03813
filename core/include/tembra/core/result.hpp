#pragma once

// The value-or-error type of the whole project, for both the native and the WebAssembly build.
// Failures travel as values; nothing throws across a layer.

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace tembra {

// Wraps an error so that Result<T, E> can be built from it even when T and E are the same type.
template <typename E>
struct Failure {
    E error;
};

template <typename E>
Failure<std::decay_t<E>> fail(E&& error) {
    return Failure<std::decay_t<E>>{std::forward<E>(error)};
}

inline Failure<std::string> fail(const char* message) {
    return Failure<std::string>{message};
}

template <typename T, typename E = std::string>
class [[nodiscard]] Result {
public:
    using value_type = T;
    using error_type = E;

    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    template <typename F, typename = std::enable_if_t<std::is_convertible_v<F, E>>>
    Result(Failure<F> failure) : m_state(std::in_place_index<1>, std::move(failure.error)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(m_state); }
    const T& value() const& { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }

    const E& error() const& { return std::get<1>(m_state); }
    E&& error() && { return std::get<1>(std::move(m_state)); }

    T value_or(T fallback) const& { return ok() ? value() : std::move(fallback); }
    T value_or(T fallback) && { return ok() ? std::move(*this).value() : std::move(fallback); }

    // Passes the error on unchanged, for early returns into a Result of another value type.
    Failure<E> failure() const& { return Failure<E>{error()}; }
    Failure<E> failure() && { return Failure<E>{std::move(*this).error()}; }

private:
    std::variant<T, E> m_state;
};

template <typename E>
class [[nodiscard]] Result<void, E> {
public:
    using value_type = void;
    using error_type = E;

    Result() = default;
    template <typename F, typename = std::enable_if_t<std::is_convertible_v<F, E>>>
    Result(Failure<F> failure) : m_error(std::move(failure.error)) {}

    bool ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return ok(); }

    const E& error() const& { return *m_error; }
    E&& error() && { return std::move(*m_error); }

    Failure<E> failure() const& { return Failure<E>{error()}; }
    Failure<E> failure() && { return Failure<E>{std::move(*this).error()}; }

private:
    std::optional<E> m_error;
};

// Success of a Result<void, E>.
inline constexpr struct Success {
    template <typename E>
    operator Result<void, E>() const {
        return {};
    }
} success{};

}  // namespace tembra
