#include "host_script.hpp"

#include <nlohmann/json.hpp>

namespace tembra::shell {

namespace {

// Replies arrive as JSON text; a refusal arrives as an error whose message is the shell's text,
// which the page receives as a plain string.
constexpr const char* kScript = R"js(
(() => {
  'use strict';
  if (window.tembraHost) return;
  const label = __LABEL__;
  const channel = window.webkit && window.webkit.messageHandlers &&
                  window.webkit.messageHandlers.tembraHost;
  const send = (message) => {
    if (!channel) return Promise.reject('the shell is not reachable from this page');
    return channel.postMessage(JSON.stringify(message)).then(
        (reply) => JSON.parse(reply),
        (error) => { throw (error && error.message !== undefined) ? String(error.message) : String(error); });
  };
  const platform = (name, args) => send({kind: 'platform', name, args: args || {}});
  window.tembraHost = {
    invoke: (command, args) =>
        send({kind: 'app', name: String(command), args: args === undefined ? {} : args}),
    platform,
    window: Object.freeze({
      label,
      close: () => platform('window/close'),
      minimize: () => platform('window/minimize'),
      toggle_maximize: () => platform('window/toggle-maximized'),
      set_title: (title) => platform('window/set-title', {title: String(title)}),
    }),
  };
  // Only the element that carries the attribute is a handle, not its children.
  document.addEventListener('mousedown', (event) => {
    const target = event.target;
    if (event.button !== 0 || !(target instanceof Element) ||
        !target.hasAttribute('data-tembra-drag-region'))
      return;
    if (event.detail === 2)
      platform('window/drag-maximize-toggle').catch(() => {});
    else if (event.detail === 1)
      platform('window/begin-move').catch(() => {});
  });
})();
)js";

}  // namespace

std::string host_script(const std::string& window_label) {
    std::string script = kScript;
    // ASCII-only JSON keeps quotes, backslashes and line separators of the label inert.
    std::string literal = nlohmann::json(window_label).dump(-1, ' ', true);
    for (auto at = literal.find('<'); at != std::string::npos; at = literal.find('<', at))
        literal.replace(at, 1, "\\u003c");
    script.replace(script.find("__LABEL__"), 9, literal);
    return script;
}

}  // namespace tembra::shell
