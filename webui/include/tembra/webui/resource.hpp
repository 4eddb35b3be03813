#pragma once

// Resources: an asynchronous value keyed on a source. The loader runs once for every distinct
// source value (compared with ==) and calls its resolve callback when the load completes, maybe
// much later; every completed load replaces the value, also one that completes after a newer load
// started. Whether any load has completed yet is itself observable.
//
//   auto hours = create_resource<Unit>(
//       [=] { return active_period.get(); },
//       [=](const Period& period, Resolve<Unit> resolve) {
//           then(invoke("read_hours", args(period)),
//                [=](val reply) { /* store entries */ resolve(Unit{}); },
//                [](val error) { /* report; the load is abandoned */ });
//       });
//   show([=] { return hours.loaded(); }, rows, [] { return text("Loading ..."); });

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "tembra/webui/reactive.hpp"

namespace tembra::webui {

// The value of a resource that only tells that a load has completed.
using Unit = std::monostate;

template <typename T>
using Resolve = std::function<void(T)>;

template <typename T>
class Resource {
public:
    explicit Resource(Signal<std::optional<T>> value) : m_value(std::move(value)) {}

    // The value of the latest completed load, if any (tracked).
    std::optional<T> get() const { return m_value.get(); }
    // Whether a load has completed yet (tracked).
    bool loaded() const {
        return m_value.with([](const std::optional<T>& v) { return v.has_value(); });
    }

private:
    Signal<std::optional<T>> m_value;
};

namespace detail {
template <typename T>
Resolve<T> make_resolve(Signal<std::optional<T>> value) {
    return [value](T result) { value.update([&](std::optional<T>& v) { v = std::move(result); }); };
}
}  // namespace detail

// A resource whose loader runs for the first value of source() and again whenever it changes.
template <typename T = Unit, typename SourceFn, typename Loader>
Resource<T> create_resource(SourceFn source, Loader loader) {
    using S = std::decay_t<std::invoke_result_t<SourceFn&>>;
    Signal<std::optional<T>> value{std::nullopt};
    auto last = std::make_shared<std::optional<S>>();
    create_effect([source = std::move(source), loader = std::move(loader), last, value] {
        S current = source();
        if (*last && **last == current) {
            return;
        }
        *last = current;
        untrack([&] { loader(std::as_const(current), detail::make_resolve(value)); });
    });
    return Resource<T>(value);
}

// A resource without a source: the loader runs once, at creation.
template <typename T = Unit, typename Loader>
Resource<T> create_resource(Loader loader) {
    Signal<std::optional<T>> value{std::nullopt};
    untrack([&] { loader(detail::make_resolve(value)); });
    return Resource<T>(value);
}

}  // namespace tembra::webui
