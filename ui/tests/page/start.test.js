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
