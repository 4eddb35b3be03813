// Harness for the page tests: a static server, headless Chromium and a fake of the shell's
// page-side object (window.tembraHost), installed before the page starts. Like the shell's, its
// invoke takes the arguments as JSON text and resolves with the reply's JSON text; the tables
// below speak in plain values.
//
// Run with node's own test runner (`node --test ui/tests/page/x.test.js`); CTest runs every
// ui/tests/page/*.test.js from the native build, with TEMBRA_DIST (the web build's dist folder)
// and TEMBRA_BUNDLE (the shell's bundle, served instead when it exists, so the tests see what
// ships). Without TEMBRA_DIST the tests use build/web/dist.
//
//   import { before, after, test } from 'node:test';
//   import { launchBrowser, openPage } from './harness.js';
//   let browser;
//   before(async () => { browser = await launchBrowser(); });
//   after(() => browser.close());
//   test('...', async () => {
//     const app = await openPage(browser, {
//       label: 'main',                       // the window's label (default 'main')
//       path: '/fixtures/toolbar.html',      // another page to open (default the app's)
//       commands: {                          // answers of invoke(command, args), by command name
//         workspace_location: { reply: 'C:\\W' },          // resolve with a JSON value
//         show_about: { reject: 'boom' },                  // reject with a message
//         list_periods: { reply: [], delay: 50 },          // answer after 50 ms
//         read_hours: { hold: true },                      // wait for app.settle(...)
//         active_period: [{ reply: [] }, { reply: [{ name: 'a' }] }],  // per call; last repeats
//       },                                   // unlisted commands answer as an empty workspace:
//                                            // [] for list_periods, active_period, read_hours,
//                                            // null for the others
//       window: { set_title: { reject: 'not allowed' } },  // answers of the window operations;
//                                            // about/preferences refuse set_title and
//                                            // toggle_maximize by default, as the shell does
//       clock: '2040-01-01T00:00:00Z',       // the page's Date shows this time throughout
//     });
//     app.page;                 // the Playwright page, started (the module has mounted App)
//     await app.commands();     // [{ command, args }] in call order, args parsed from the sent
//                               // text (undefined when none was sent)
//     await app.windowOps();    // [{ op, arg }] for close, minimize, toggle_maximize, set_title
//     await app.settle('read_hours', { reply: [] });  // answers the oldest held call
//     await app.quiet();        // once every answer not held has been delivered: the page runs its
//                               // work in microtasks, so by then it has handled them all
//     app.console;              // [{ type, text }] of the page's console, in order
//     app.errors;               // uncaught page errors
//     app.requests;             // paths the page requested, in order
//     await app.close();
//   });
import { chromium } from 'playwright-core';
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../../..');

const contentTypes = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.json': 'application/json',
};

// The folders the server answers from, as [url prefix, folder], first match wins. The shell's
// bundle (or the development page) comes first; the web build's unfingerprinted files and the
// component fixtures stay reachable for the fixture pages.
function servedRoots() {
  const dist = process.env.TEMBRA_DIST || path.join(repo, 'build/web/dist');
  if (!existsSync(path.join(dist, 'tembra-ui.js'))) {
    throw new Error(`no page build in ${dist}: build the web build first`);
  }
  const bundle = process.env.TEMBRA_BUNDLE;
  const page = bundle && existsSync(path.join(bundle, 'index.html')) ? bundle : path.join(here, 'dev');
  return [
    ['/fixtures/', path.join(dist, '../fixtures')],
    ['/fixtures/', dist],
    ['/', page],
    ['/', dist],
  ];
}

async function serveFrom(roots, urlPath) {
  const wanted = path.posix.normalize(decodeURIComponent(urlPath === '/' ? '/index.html' : urlPath));
  for (const [prefix, root] of roots) {
    if (!wanted.startsWith(prefix)) {
      continue;
    }
    const file = path.join(root, wanted.slice(prefix.length));
    if (!file.startsWith(root + path.sep)) {
      return null;
    }
    try {
      if ((await stat(file)).isFile()) {
        return { file, body: await readFile(file) };
      }
    } catch {
      // not in this root
    }
  }
  return null;
}

let serverPromise = null;

// Starts (once per process) the static server on 127.0.0.1 and a random port; returns its origin.
export function pageOrigin() {
  serverPromise ??= new Promise((resolve, reject) => {
    const roots = servedRoots();
    const server = createServer(async (request, response) => {
      const found = await serveFrom(roots, new URL(request.url, 'http://x').pathname);
      if (!found) {
        response.writeHead(404).end();
        return;
      }
      const type = contentTypes[path.extname(found.file)] ?? 'application/octet-stream';
      response.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-store' });
      response.end(found.body);
    });
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      server.unref();
      resolve(`http://127.0.0.1:${server.address().port}`);
    });
  });
  return serverPromise;
}

export function launchBrowser() {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
}

// Runs in the page before any of its scripts. `setup` is the serialisable options of openPage.
function installFakeHost(setup) {
  const record = (window.__tembraFake = { commands: [], windowOps: [], held: [], counts: {}, delayed: 0 });
  const answer = (entry, settle) => {
    const reply = () => ('reject' in entry ? settle.reject(entry.reject) : settle.resolve(entry.reply));
    if (entry.hold) {
      return false;
    }
    if (entry.delay) {
      record.delayed++;
      setTimeout(() => {
        record.delayed--;
        reply();
      }, entry.delay);
    } else {
      reply();
    }
    return true;
  };
  const lists = ['list_periods', 'active_period', 'read_hours'];
  const pick = (table, name) => {
    const entry = table[name];
    if (!Array.isArray(entry)) {
      return entry ?? { reply: lists.includes(name) ? [] : null };
    }
    const n = (record.counts[name] = (record.counts[name] ?? 0) + 1);
    return entry[Math.min(n, entry.length) - 1];
  };
  const windowOp = (op) => (arg) =>
    new Promise((resolve, reject) => {
      record.windowOps.push(arg === undefined ? { op } : { op, arg });
      const entry = setup.window[op] ?? { reply: undefined };
      answer(entry, { resolve, reject });
    });
  window.tembraHost = {
    invoke(command, args) {
      return new Promise((resolveText, reject) => {
        record.commands.push({ command, args: args === undefined ? undefined : JSON.parse(args) });
        const resolve = (value) => resolveText(JSON.stringify(value));
        if (!answer(pick(setup.commands, command), { resolve, reject })) {
          // resolveText answers with a text made beforehand, as the shell's reply arrives.
          record.held.push({ command, resolve, resolveText, reject });
        }
      });
    },
    window: {
      label: setup.label,
      close: windowOp('close'),
      minimize: windowOp('minimize'),
      toggle_maximize: windowOp('toggle_maximize'),
      set_title: windowOp('set_title'),
    },
  };
  window.__tembraStarted = false;
  addEventListener('tembra-started', () => {
    window.__tembraStarted = true;
  });
}

export async function openPage(browser, options = {}) {
  const label = options.label ?? 'main';
  const refused = { reject: `window.${label} not allowed` };
  const defaults = label === 'main' ? {} : { set_title: refused, toggle_maximize: refused };
  const setup = {
    label,
    commands: options.commands ?? {},
    window: { ...defaults, ...(options.window ?? {}) },
  };
  const context = await browser.newContext({ viewport: options.viewport ?? { width: 900, height: 600 } });
  const page = await context.newPage();
  const app = {
    page,
    console: [],
    errors: [],
    requests: [],
    commands: () => page.evaluate(() => window.__tembraFake.commands),
    windowOps: () => page.evaluate(() => window.__tembraFake.windowOps),
    async settle(command, entry) {
      await page.waitForFunction((name) => window.__tembraFake.held.some((h) => h.command === name), command);
      await page.evaluate(
        ([name, answer]) => {
          const held = window.__tembraFake.held;
          const [call] = held.splice(held.findIndex((h) => h.command === name), 1);
          'reject' in answer ? call.reject(answer.reject) : call.resolve(answer.reply);
        },
        [command, entry],
      );
    },
    // A task of its own after the last delayed answer: every microtask before it has run.
    quiet: () => page.waitForFunction(() => window.__tembraFake.delayed === 0),
    close: () => context.close(),
  };
  page.on('console', (message) => app.console.push({ type: message.type(), text: message.text() }));
  page.on('pageerror', (error) => app.errors.push(error));
  page.on('request', (request) => app.requests.push(new URL(request.url()).pathname));
  if (options.clock) {
    await page.clock.setFixedTime(new Date(options.clock));
  }
  await page.addInitScript(installFakeHost, setup);
  await page.goto(`${await pageOrigin()}${options.path ?? '/'}`);
  await page.waitForFunction(() => window.__tembraStarted, null, { timeout: 20000 });
  return app;
}

// Waits until the page's console holds a message containing `text`; returns that message.
export async function consoleMessage(app, text, timeout = 5000) {
  const end = Date.now() + timeout;
  for (;;) {
    const found = app.console.find((m) => m.text.includes(text));
    if (found) {
      return found;
    }
    if (Date.now() > end) {
      throw new Error(`no console message with ${JSON.stringify(text)}; got ${JSON.stringify(app.console)}`);
    }
    await new Promise((r) => setTimeout(r, 20));
  }
}

export async function until(page, predicate, arg, timeout = 5000) {
  await page.waitForFunction(predicate, arg, { timeout });
}

// The calls of the command, in order.
export const sent = async (app, command) => (await app.commands()).filter((c) => c.command === command);

export async function untilSent(app, command, count = 1) {
  await until(app.page, ([name, n]) => window.__tembraFake.commands.filter((c) => c.command === name).length >= n, [command, count]);
}
