#pragma once

// Contexts: values provided on the current owner and looked up by type from any owner below it.
// Components create no owner of their own, so a value provided while a component is built is seen
// by the components built after it under the same owner, siblings included.
//
//   struct DirtyFlagContext { Signal<bool> dirty; };
//   provide_context(DirtyFlagContext{Signal<bool>{false}});
//   ...
//   auto flag = use_context<DirtyFlagContext>("should be here");  // fatal error when missing
//   if (auto list = find_context<EntryListContext>()) { ... }      // optional lookup

#include <memory>
#include <optional>
#include <string_view>

#include "tembra/webui/fatal.hpp"
#include "tembra/webui/reactive.hpp"

namespace tembra::webui {

namespace detail {
template <typename T>
inline const char context_key = 0;

void provide_context(const void* key, std::shared_ptr<void> value);
const std::shared_ptr<void>* find_context(const void* key);
}  // namespace detail

// Provides value to the current owner and everything built below it; replaces an earlier value of
// the same type on the same owner.
template <typename T>
void provide_context(T value) {
    detail::provide_context(&detail::context_key<T>, std::make_shared<T>(std::move(value)));
}

// The nearest provided value of type T, or nothing.
template <typename T>
std::optional<T> find_context() {
    const std::shared_ptr<void>* found = detail::find_context(&detail::context_key<T>);
    if (found == nullptr) {
        return std::nullopt;
    }
    return *static_cast<const T*>(found->get());
}

// The nearest provided value of type T; a missing one is a fatal error with the given message.
template <typename T>
T use_context(std::string_view missing_message) {
    std::optional<T> found = find_context<T>();
    if (!found) {
        fatal_error(missing_message);
    }
    return std::move(*found);
}

}  // namespace tembra::webui
