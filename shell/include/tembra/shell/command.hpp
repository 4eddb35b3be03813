#pragma once

// One page command as the shell hands it to the application's dispatcher.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "tembra/core/json_value.hpp"

#include "tembra/core/result.hpp"

namespace tembra::shell {

class AppHandle;

using Json = tembra::Json;

// Answers the page's call exactly once; later answers are ignored. Copies share one answer: the
// first answer through any copy, from any thread, is the one the page gets. The shell delivers it
// on its main loop.
class Responder {
public:
    using Callback = std::function<void(Result<Json, std::string>)>;

    Responder() = default;
    explicit Responder(Callback callback) : m_state(std::make_shared<State>(std::move(callback))) {}

    void resolve(Json value) { answer(std::move(value)); }
    void reject(std::string message) { answer(fail(std::move(message))); }

private:
    struct State {
        explicit State(Callback callback) : callback(std::move(callback)) {}
        std::atomic<bool> answered = false;
        Callback callback;
    };

    void answer(Result<Json, std::string> reply) {
        if (!m_state || m_state->answered.exchange(true))
            return;
        // The callback goes with the answer, so what it holds is released once it has run.
        auto callback = std::move(m_state->callback);
        callback(std::move(reply));
    }

    std::shared_ptr<State> m_state;
};

struct CommandRequest {
    std::string name;
    Json args = Json::object();         // the page's argument object
    std::shared_ptr<AppHandle> handle;  // the calling web view's application
    std::string window_label;           // the calling web view's window
    Responder responder;
};

// Returns false when the command is not the handler's: the request is then left untouched and the
// shell rejects the call as not found. Returning true means the request will be answered.
using CommandHandler = std::function<bool(CommandRequest&)>;

}  // namespace tembra::shell
