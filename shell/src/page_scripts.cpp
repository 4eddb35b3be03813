/*
 * Adds the clipboard, dialog, process, link and updater groups to window.tembraHost. Most of their
 * functions only turn arguments into strings or numbers and send a platform command name through
 * host.platform. The shell window adds these scripts after the host script, at document start.
 * Each one returns without effect on a page where window.tembraHost is not defined.
 */
#include "tembra/shell/page_scripts.hpp"

namespace tembra::shell {

std::vector<std::string> platform_page_scripts() {
    // The link script also catches a click on an anchor whose target names another window, cancels
    // it and sends the href to link/open. A missing target, or _self, _parent or _top, is left to
    // normal navigation.
    return {
        R"js((() => {
  const host = window.tembraHost;
  if (!host) return;
  host.clipboard = { write_text: (text) => host.platform('clipboard/write-text', {text: String(text)}) };
})();)js",
        R"js((() => {
  const host = window.tembraHost;
  if (!host) return;
  host.dialog = {
    message: (title, message) => host.platform('dialog/message', {title: String(title), message: String(message)}),
    ask: (title, message) => host.platform('dialog/ask', {title: String(title), message: String(message)}),
  };
})();)js",
        R"js((() => {
  const host = window.tembraHost;
  if (!host) return;
  host.process = {
    restart: () => host.platform('process/restart'),
    exit: (code) => host.platform('process/exit', {code: Number(code)}),
  };
})();)js",
        // Links that would open a new window go to the default browser instead.
        R"js((() => {
  const host = window.tembraHost;
  if (!host) return;
  host.link = { open: (url) => host.platform('link/open', {url: String(url)}) };
  document.addEventListener('click', (event) => {
    const anchor = event.target instanceof Element ? event.target.closest('a[href]') : null;
    if (!anchor || !anchor.target || ['_self', '_parent', '_top'].includes(anchor.target)) return;
    event.preventDefault();
    host.link.open(anchor.href).catch(() => {});
  });
})();)js",
        R"js((() => {
  const host = window.tembraHost;
  if (!host) return;
  host.updater = {
    check: () => host.platform('updater/check'),
    download: () => host.platform('updater/download'),
    download_and_install: () => host.platform('updater/download-and-install'),
    install: () => host.platform('updater/install'),
  };
})();)js",
    };
}

}  // namespace tembra::shell
