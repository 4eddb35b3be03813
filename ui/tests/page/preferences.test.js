// The Preferences page: the editors' loads, what Apply, Apply and close and Cancel write and call,
// and that a stored value is never overwritten by an editor that has not loaded it yet.
import { before, after, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openPage, consoleMessage, until, untilSent, sent } from './harness.js';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser?.close());

const open = (commands) =>
  openPage(browser, {
    label: 'preferences',
    viewport: { width: 500, height: 600 },
    commands: { workspace_location: { reply: '' }, ...commands },
  });

// The editors in list order: [label, input value].
const editors = (page) =>
  page.evaluate(() =>
    [...document.querySelectorAll('.preferences_container .scroll-container > div')].map((row) => [
      row.children[0].textContent,
      row.children[1].value,
    ]),
  );
const input = (page, name) =>
  page.locator('.preferences_container .scroll-container > div', { hasText: name }).locator('input');
const writes = async (app) => (await sent(app, 'write_raw_value')).map((c) => c.args);
const closes = async (app) => (await app.windowOps()).filter((o) => o.op === 'close');
const sortById = (list) => [...list].sort((a, b) => a.identifier.localeCompare(b.identifier));

test('each editor shows its own stored value, and a non-text reply leaves its input as it is', async () => {
  const cases = [
    { replies: ['', ''], shown: ['', ''] },
    { replies: ['TP-', 'C:\\Work "q"'], shown: ['TP-', 'C:\\Work "q"'] },
    { replies: [42, '/home/w'], shown: ['', '/home/w'] },
    { replies: ['TP-', null], shown: ['TP-', ''] },
  ];
  for (const c of cases) {
    const app = await open({ read_raw_value: { hold: true } });
    const { page } = app;
    assert.deepEqual(await editors(page), [
      ['Task Prefix', ''],
      ['Workspace location', ''],
    ]);
    // One load per editor, in list order, each naming only its own preference.
    await untilSent(app, 'read_raw_value', 2);
    assert.deepEqual(
      (await sent(app, 'read_raw_value')).map((r) => r.args),
      [{ identifier: 'task_prefix' }, { identifier: 'workspace_location' }],
    );
    await app.settle('read_raw_value', { reply: c.replies[0] });
    await app.settle('read_raw_value', { reply: c.replies[1] });
    await app.quiet();
    assert.deepEqual(
      (await editors(page)).map(([, value]) => value),
      c.shown,
      JSON.stringify(c.replies),
    );
    // The page itself reports nothing (the static server's 404s, e.g. the favicon, aside).
    const reported = app.console.filter((m) => m.type === 'error' && !m.text.startsWith('Failed to load resource'));
    assert.deepEqual(reported, [], JSON.stringify(c.replies));
    await app.close();
  }
});

test('Apply writes both preferences one after another with their defaults, then asks to restart', async () => {
  const app = await open({
    read_raw_value: [{ reply: 'TP-' }, { reply: '/stored' }],
    write_raw_value: { hold: true },
    restart: { hold: true },
  });
  const { page } = app;
  await until(app.page, () => document.querySelectorAll('input')[1]?.value === '/stored');
  // Every keystroke reaches the cell: a second Apply after one more key writes the longer text.
  await input(page, 'Task Prefix').fill('');
  await input(page, 'Task Prefix').type('ab');
  await page.click('button:text-is("Apply")');
  await untilSent(app, 'write_raw_value', 1);
  await app.quiet();
  // The second write waits for the first one's answer, the restart for the last.
  assert.equal((await writes(app)).length, 1);
  await app.settle('write_raw_value', { reply: null });
  await untilSent(app, 'write_raw_value', 2);
  await app.quiet();
  assert.deepEqual(await sent(app, 'restart'), []);
  await app.settle('write_raw_value', { reply: null });
  await untilSent(app, 'restart', 1);
  assert.deepEqual(sortById(await writes(app)), [
    { identifier: 'task_prefix', value: 'ab', default: '' },
    { identifier: 'workspace_location', value: '/stored', default: '' },
  ]);
  assert.deepEqual(await sent(app, 'restart'), [{ command: 'restart', args: undefined }]);

  await app.settle('restart', { reply: null });
  await input(page, 'Task Prefix').press('End');
  await input(page, 'Task Prefix').press('c');
  await input(page, 'Workspace location').fill('');
  await page.click('button:text-is("Apply")');
  for (let i = 0; i < 2; i++) {
    await app.settle('write_raw_value', { reply: null });
  }
  await untilSent(app, 'restart', 2);
  // A cleared text is written as itself: equal to the default, the store removes the value.
  assert.deepEqual(sortById((await writes(app)).slice(2)), [
    { identifier: 'task_prefix', value: 'abc', default: '' },
    { identifier: 'workspace_location', value: '', default: '' },
  ]);
  // The window stays open with the applied texts.
  assert.deepEqual(await closes(app), []);
  assert.deepEqual(await editors(page), [
    ['Task Prefix', 'abc'],
    ['Workspace location', ''],
  ]);
  await app.close();
});

test('Apply clicked before the stored values arrive waits for them; what was typed meanwhile stays', async () => {
  for (const button of ['Apply', 'Apply and close']) {
    const app = await open({ read_raw_value: { hold: true } });
    const { page } = app;
    await untilSent(app, 'read_raw_value', 2);
    await input(page, 'Workspace location').type('typed early');
    await page.click(`button:text-is("${button}")`);
    await app.settle('read_raw_value', { reply: 'TP-' });
    await app.quiet();
    assert.deepEqual(await writes(app), [], button);
    // The stored value arrives after the user typed: the typed text is kept, shown and written.
    await app.settle('read_raw_value', { reply: 'D:\\stored' });
    await untilSent(app, 'restart', 1);
    assert.deepEqual(
      sortById(await writes(app)),
      [
        { identifier: 'task_prefix', value: 'TP-', default: '' },
        { identifier: 'workspace_location', value: 'typed early', default: '' },
      ],
      button,
    );
    assert.equal(await input(page, 'Workspace location').inputValue(), 'typed early', button);
    await app.close();
  }
});

test('a failed load keeps Apply from writing anything', async () => {
  const cases = [
    { name: 'rejected', entry: { reject: 'no such command' }, logged: true },
    { name: 'not text', entry: { reply: { value: 'x' } } },
  ];
  for (const c of cases) {
    const app = await open({ read_raw_value: [{ reply: 'TP-' }, c.entry] });
    const { page } = app;
    if (c.logged) {
      assert.equal((await consoleMessage(app, 'unexpected exception')).text, 'unexpected exception no such command');
    }
    await until(app.page, () => document.querySelector('input').value === 'TP-');
    await page.click('button:text-is("Apply")');
    await page.click('button:text-is("Apply and close")');
    await app.quiet();
    assert.deepEqual(await writes(app), [], c.name);
    assert.deepEqual(await sent(app, 'restart'), [], c.name);
    assert.deepEqual(await closes(app), [], c.name);
    await app.close();
  }
});

test('Apply and close closes the window only once the restart question was answered', async () => {
  const app = await open({ read_raw_value: { reply: '' }, restart: { hold: true } });
  const { page } = app;
  await untilSent(app, 'read_raw_value', 2);
  await app.quiet();
  await page.click('button:text-is("Apply and close")');
  await untilSent(app, 'restart', 1);
  await app.quiet();
  assert.deepEqual(await closes(app), []);
  await app.settle('restart', { reply: null });
  await until(app.page, () => window.__tembraFake.windowOps.some((o) => o.op === 'close'));
  assert.equal((await writes(app)).length, 2);
  await app.close();
});

test('a rejected write or restart ends the apply: nothing after it, the window stays open', async () => {
  const cases = [
    { name: 'write', commands: { write_raw_value: { reject: 'boom' } }, writes: 1, restarts: 0 },
    { name: 'restart', commands: { restart: { reject: 'boom' } }, writes: 2, restarts: 1 },
  ];
  for (const c of cases) {
    const app = await open({ read_raw_value: { reply: '' }, ...c.commands });
    const { page } = app;
    await untilSent(app, 'read_raw_value', 2);
    await app.quiet();
    await page.click('button:text-is("Apply and close")');
    await consoleMessage(app, 'unexpected exception boom');
    await app.quiet();
    assert.equal((await writes(app)).length, c.writes, c.name);
    assert.equal((await sent(app, 'restart')).length, c.restarts, c.name);
    assert.deepEqual(await closes(app), [], c.name);
    await app.close();
  }
});

test('Cancel closes the window and writes nothing', async () => {
  const app = await open({ read_raw_value: { reply: 'TP-' } });
  const { page } = app;
  await until(app.page, () => document.querySelector('input').value === 'TP-');
  await input(page, 'Task Prefix').type('edited');
  await page.click('button:text-is("Cancel")');
  await until(app.page, () => window.__tembraFake.windowOps.some((o) => o.op === 'close'));
  await app.quiet();
  assert.deepEqual(await writes(app), []);
  assert.deepEqual(await sent(app, 'restart'), []);
  await app.close();
});
