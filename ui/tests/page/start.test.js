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
