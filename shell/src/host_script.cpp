#include "host_script.hpp"

#include <nlohmann/json.hpp>

namespace tembra::shell {

namespace {

// A message is {kind, name, args} with the arguments as JSON text; the reply arrives as JSON text.
// A console message carries its text in place of the arguments.
// The page's own commands pass both texts through untouched, so each is written once and parsed
// once. A refusal arrives as an error whose message is the shell's text, which the page receives
// as a plain string.
constexpr const char* kScript = R"js(
(() => {
  'use strict';
  if (window.tembraHost) return;
  const label = __LABEL__;
  const channel = window.webkit && window.webkit.messageHandlers &&
                  window.webkit.messageHandlers.tembraHost;
  const send = (kind, name, args) => {
    if (!channel) return Promise.reject('the shell is not reachable from this page');
    return channel.postMessage({kind, name: String(name), args}).catch((error) => {
      throw (error && error.message !== undefined) ? String(error.message) : String(error);
    });
  };
  const platform = (name, args) =>
      send('platform', name, JSON.stringify(args || {})).then((reply) => JSON.parse(reply));
  // The application has no console a user can open: what the page writes to it as an error also
  // goes to the shell, which puts it on standard error.
  const describe = (value) => {
    if (typeof value === 'string' || value instanceof Error) return String(value);
    try {
      const json = JSON.stringify(value);
      if (json !== undefined) return json;
    } catch (_) {}
    return String(value);
  };
  const consoleError = console.error;
  console.error = function (...values) {
    consoleError.apply(this, values);
    if (channel)
      channel.postMessage({kind: 'console', name: 'error', args: values.map(describe).join(' ')})
          .catch(() => {});
  };
  window.tembraHost = {
    // args: the argument object's JSON text, or undefined for none; resolves with the reply's.
    invoke: (command, args) => send('app', command, args === undefined ? '{}' : String(args)),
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
