#pragma once

// The value-or-error type of the whole project, for both the native and the WebAssembly build.
// Failures travel as values; nothing throws across a layer.
//
//   Result<Period, std::string> read(...) {
//       auto text = TEMBRA_TRY(read_text(...));  // returns the failure, or gives the value
//       TEMBRA_TRY(check(text));                 // the same for a Result<void, E>
//       return Period(text);
//   }

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace tembra {

namespace detail {

// Asking a result for what it does not hold (the value of a failure, the error of a success) is a
// programming error in either form: it is reported and the process ends, on both toolchains.
[[noreturn]] inline void result_misuse(const char* what) {
    std::fprintf(stderr, "tembra: %s\n", what);
    std::abort();
}

}  // namespace detail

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

    T& value() & { return *checked_value(); }
    const T& value() const& { return *checked_value(); }
    T&& value() && { return std::move(*checked_value()); }

    const E& error() const& { return *checked_error(); }
    E&& error() && { return std::move(*checked_error()); }

    T value_or(T fallback) const& { return ok() ? value() : std::move(fallback); }
    T value_or(T fallback) && { return ok() ? std::move(*this).value() : std::move(fallback); }

    // Passes the error on unchanged, for early returns into a Result of another value type.
    Failure<E> failure() const& { return Failure<E>{error()}; }
    Failure<E> failure() && { return Failure<E>{std::move(*this).error()}; }

private:
    T* checked_value() const {
        if (!ok()) {
            detail::result_misuse("value() of a failed Result");
        }
        return const_cast<T*>(std::get_if<0>(&m_state));
    }
    E* checked_error() const {
        if (ok()) {
            detail::result_misuse("error() of a successful Result");
        }
        return const_cast<E*>(std::get_if<1>(&m_state));
    }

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

    const E& error() const& { return *checked_error(); }
    E&& error() && { return std::move(*checked_error()); }

    Failure<E> failure() const& { return Failure<E>{error()}; }
    Failure<E> failure() && { return Failure<E>{std::move(*this).error()}; }

private:
    E* checked_error() const {
        if (ok()) {
            detail::result_misuse("error() of a successful Result");
        }
        return const_cast<E*>(&*m_error);
    }

    std::optional<E> m_error;
};

// Success of a Result<void, E>.
inline constexpr struct Success {
    template <typename E>
    operator Result<void, E>() const {
        return {};
    }
} success{};

namespace detail {

// What TEMBRA_TRY gives for a result that succeeded: its value, or nothing.
template <typename R>
auto tried_value(R&& result) {
    using Plain = std::remove_cvref_t<R>;
    if constexpr (std::is_void_v<typename Plain::value_type>) {
        return;
    } else {
        return typename Plain::value_type(std::forward<R>(result).value());
    }
}

}  // namespace detail

}  // namespace tembra

// Evaluates a Result. A failure returns its error at once from the enclosing function, whose
// Result takes that error type; a success gives the value (nothing for Result<void, E>). A GNU
// statement expression, which g++ and clang (em++) both take.
#define TEMBRA_TRY(expression)                                                               \
    ({                                                                                       \
        auto&& tembra_try_result_ = (expression);                                            \
        if (!tembra_try_result_) {                                                           \
            return std::forward<decltype(tembra_try_result_)>(tembra_try_result_).failure(); \
        }                                                                                    \
        ::tembra::detail::tried_value(                                                       \
            std::forward<decltype(tembra_try_result_)>(tembra_try_result_));                 \
    })
