// The page starts in every window and mounts its view into the body.
import { before, after, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openPage } from './harness.js';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser?.close());

test('the page starts and mounts its root into the body', async () => {
  const app = await openPage(browser);
  assert.equal(await app.page.locator('body > main').count(), 1);
  assert.deepEqual(app.errors, []);
  await app.close();
});

test('the style sheets keep rules that no element of any window matches', async () => {
  const kept = {
    main: ['.row', '#greet-input', '.completable-input', '.completable-input:active', '.completable-input:focus', '.autocomplete', '.autocomplete:active', '.autocomplete:focus'],
    titlebar: ['.titlebar-option'],
  };
  for (const label of ['main', 'about', 'preferences']) {
    const app = await openPage(browser, {
      label,
      commands: { workspace_location: { reply: '/w' }, list_periods: { reply: [{ name: 'A' }] }, active_period: { reply: [{ name: 'A' }] } },
    });
    await app.page.waitForFunction(() => document.querySelector('.titlebar-title').textContent.trim() !== '');
    const found = await app.page.evaluate((wanted) => {
      const selectorsOf = (name) =>
        [...[...document.styleSheets].find((sheet) => new URL(sheet.href ?? 'x:', location.href).pathname.startsWith(`/${name}`)).cssRules]
          .flatMap((rule) => (rule.selectorText ?? '').split(', '));
      return Object.fromEntries(
        Object.entries(wanted).map(([name, selectors]) => [
          name,
          selectors.filter((s) => selectorsOf(name).includes(s) && !document.querySelector(s.replace(/:(active|focus)$/, ''))),
        ]),
      );
    }, kept);
    assert.deepEqual(found, kept, label);
    await app.close();
  }
});

// The shipped page preloads the module (with its integrity digest) while it is parsed; the loader
// must take that download rather than start a second one.
test('each page load requests the module once', async (t) => {
  const app = await openPage(browser);
  const preloaded = await app.page.evaluate(
    () => document.querySelector('link[rel="preload"][as="fetch"]')?.getAttribute('href') ?? null);
  if (!preloaded) {
    t.skip('the development page preloads nothing');
  } else {
    assert.deepEqual(app.requests.filter((path) => path === preloaded), [preloaded]);
  }
  await app.close();
});
