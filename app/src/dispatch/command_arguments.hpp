#pragma once

// Resolves a command's keys in order and hands the values to its body. The first key that fails
// rejects the request; the keys after it are not looked at and the body does not run.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "tembra/core/json.hpp"
#include "tembra/core/result.hpp"
#include "tembra/shell/app_handle.hpp"
#include "tembra/shell/command.hpp"

namespace tembra::app {

// The application handle of the calling web view: never read from the arguments, so whatever
// member the page sends in its place is ignored. The body gets it by reference, for the length of
// its call.
struct HandleKey {};

// The same handle for a body that keeps it beyond its call.
struct SharedHandleKey {};

// A key read from the page's argument object by its exact name.
template <typename Decode>
struct PageKey {
    std::string_view name;
    Decode decode;  // const Json& -> Result<T, std::string>
};

inline HandleKey handle_key() {
    return {};
}

inline SharedHandleKey shared_handle_key() {
    return {};
}

template <typename Decode>
PageKey<Decode> page_key(std::string_view name, Decode decode) {
    return {name, decode};
}

namespace detail {

template <typename Key>
struct KeyValue;

template <>
struct KeyValue<HandleKey> {
    using type = std::reference_wrapper<shell::AppHandle>;
};

template <>
struct KeyValue<SharedHandleKey> {
    using type = std::shared_ptr<shell::AppHandle>;
};

template <typename Decode>
struct KeyValue<PageKey<Decode>> {
    using type = typename std::invoke_result_t<Decode, const shell::Json&>::value_type;
};

template <typename Key>
using KeyValueT = typename KeyValue<Key>::type;

inline std::string invalid_args(std::string_view key, std::string_view command,
                                std::string_view message) {
    std::string text = "invalid args `";
    text.append(key).append("` for command `").append(command).append("`: ").append(message);
    return text;
}

inline bool resolve(const shell::CommandRequest& request, const HandleKey&,
                    std::optional<std::reference_wrapper<shell::AppHandle>>& value, std::string&) {
    value = *request.handle;
    return true;
}

inline bool resolve(const shell::CommandRequest& request, const SharedHandleKey&,
                    std::optional<std::shared_ptr<shell::AppHandle>>& value, std::string&) {
    value = request.handle;
    return true;
}

template <typename Decode, typename T>
bool resolve(const shell::CommandRequest& request, const PageKey<Decode>& key,
             std::optional<T>& value, std::string& failure) {
    const auto member = request.args.is_object() ? request.args.find(key.name) : request.args.end();
    if (member == request.args.end()) {
        failure = invalid_args(key.name, request.name,
                               "missing required key `" + std::string(key.name) + "`");
        return false;
    }
    auto decoded = key.decode(*member);
    if (!decoded) {
        failure = invalid_args(key.name, request.name, decoded.error());
        return false;
    }
    value.emplace(std::move(decoded).value());
    return true;
}

inline shell::Json reply_json(std::string text) {
    return shell::Json(std::move(text));
}

template <typename T>
shell::Json reply_json(const T& value) {
    return core::to_json(value);
}

template <typename T>
struct IsResult : std::false_type {};
template <typename T>
struct IsResult<Result<T, std::string>> : std::true_type {};

// A body's result as the answer: null for nothing, a rejection with the message for a failure.
template <typename Reply>
void answer(shell::Responder& responder, Reply reply) {
    if constexpr (IsResult<Reply>::value) {
        if (!reply) {
            responder.reject(std::move(reply).error());
        } else if constexpr (std::is_void_v<typename Reply::value_type>) {
            responder.resolve(nullptr);
        } else {
            responder.resolve(reply_json(std::move(reply).value()));
        }
    } else {
        responder.resolve(reply_json(std::move(reply)));
    }
}

// Bodies that answer for themselves take the responder last; the others return their reply,
// nothing for a null reply, or a Result whose failure rejects the call.
template <typename Body, typename... Values>
void run_body(shell::Responder& responder, Body& body, Values&&... values) {
    if constexpr (std::is_invocable_v<Body&, Values..., shell::Responder>) {
        body(std::forward<Values>(values)..., std::move(responder));
    } else if constexpr (std::is_void_v<std::invoke_result_t<Body&, Values...>>) {
        body(std::forward<Values>(values)...);
        responder.resolve(nullptr);
    } else {
        answer(responder, body(std::forward<Values>(values)...));
    }
}

}  // namespace detail

// Resolves the keys in the order given, then runs the body with their values and answers.
template <typename Body, typename... Keys>
void resolve_and_run(shell::CommandRequest& request, Body body, const Keys&... keys) {
    std::tuple<std::optional<detail::KeyValueT<Keys>>...> values;
    std::string failure;
    // The fold over && stops at the first key that fails.
    const bool resolved = [&]<std::size_t... I>(std::index_sequence<I...>) {
        return (detail::resolve(request, keys, std::get<I>(values), failure) && ...);
    }
    (std::index_sequence_for<Keys...>{});
    if (!resolved) {
        request.responder.reject(std::move(failure));
        return;
    }
    std::apply(
        [&](auto&... value) { detail::run_body(request.responder, body, std::move(*value)...); },
        values);
}

}  // namespace tembra::app
