// The save action and its shortcut in the real main window, with the active period and the rows
// answered by the fake shell.
import { before, after, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, consoleMessage } from './harness.js';
import { entry, openMain, rows, sent, title, typeInto, until, untilSent } from './main_window.js';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser?.close());

// The labels cross the page's JSON texts both ways: quotes, a backslash, a closing script tag,
// U+2028 and a letter beyond ASCII come back as they went.
const entries = [
  entry(0, 'write "report"', 3, 'ops', '2024-05-01T09:30:00Z'),
  entry(1, 'review \\ </script>\u2028é', 1, '', '2024-05-02T10:00:00Z'),
];
const openLoaded = (commands = {}) =>
  openMain(browser, { periods: ['2024-05'], active: ['2024-05'], hours: [[], entries], commands });
const clean = 'Tembra - /w ';
const dirty = 'Tembra - /w  (needs saving)';
const press = async (page, control) => {
  await page.keyboard.down(control);
  await page.keyboard.press('KeyS');
  await page.keyboard.up(control);
};

test('left Control with S saves the active period and its rows, also from a focused input', async () => {
  const app = await openLoaded();
  const { page } = app;
  await until(page, () => document.querySelectorAll('.entries-row:not(.title-row):not(.draft-row)').length === 2);
  await press(page, 'ControlLeft');
  await untilSent(app, 'write_hours');
  const [write] = await sent(app, 'write_hours');
  assert.deepEqual(Object.keys(write.args), ['period', 'entries']);
  assert.deepEqual(write.args, { period: { name: '2024-05' }, entries });

  const task = rows(page).first().locator('input.task');
  await task.focus();
  await press(page, 'ControlLeft');
  await untilSent(app, 'write_hours', 2);
  // The match cancels the key's default action: no S reaches the input.
  assert.equal(await task.inputValue(), 'write "report"');
  await app.close();
});

test('right Control with S, and S alone, send nothing', async () => {
  const app = await openLoaded();
  const { page } = app;
  await until(page, () => document.querySelectorAll('.entries-row:not(.title-row):not(.draft-row)').length === 2);
  await press(page, 'ControlRight');
  await page.keyboard.press('KeyS');
  await app.quiet();
  assert.deepEqual(await sent(app, 'write_hours'), []);
  await app.close();
});

test('File > Save with no period chosen sends the empty-named period and no entries', async () => {
  const app = await openMain(browser);
  const { page } = app;
  await untilSent(app, 'read_hours');
  await page.locator('.titlebar .menubar-option', { hasText: 'File' }).hover();
  await page.locator('body > .menubar-menu > .menubar-option', { hasText: 'Save' }).click();
  await untilSent(app, 'write_hours');
  assert.deepEqual((await sent(app, 'write_hours'))[0].args, { period: { name: '' }, entries: [] });
  await app.close();
});

test('only the answer to a save that carried the latest edit makes the title clean', async () => {
  const app = await openLoaded({ write_hours: { hold: true } });
  const { page } = app;
  await until(page, (t) => document.querySelector('.titlebar-title').textContent === t, clean);
  await until(page, () => document.querySelectorAll('.entries-row:not(.title-row):not(.draft-row)').length === 2);
  const task = rows(page).first().locator('input.task');
  await typeInto(task, 'a');
  await press(page, 'ControlLeft');
  await untilSent(app, 'write_hours');
  // An edit while the write is under way, and a second save that carries it.
  await typeInto(task, 'ab');
  await press(page, 'ControlLeft');
  await untilSent(app, 'write_hours', 2);
  assert.deepEqual((await sent(app, 'write_hours')).map((w) => w.args.entries[0].label), ['a', 'ab']);
  await app.settle('write_hours', { reply: null });
  await app.quiet();
  assert.equal(await title(page), dirty);
  await app.settle('write_hours', { reject: 'disk full' });
  await consoleMessage(app, 'unexpected exception disk full');
  assert.equal(await title(page), dirty);

  // Two saves of the same edits: the answer to either tells they are stored.
  await press(page, 'ControlLeft');
  await press(page, 'ControlLeft');
  await untilSent(app, 'write_hours', 4);
  await app.settle('write_hours', { reject: 'busy' });
  await consoleMessage(app, 'unexpected exception busy');
  assert.equal(await title(page), dirty);
  await app.settle('write_hours', { reply: null });
  await until(page, (t) => document.querySelector('.titlebar-title').textContent === t, clean);
  const titles = (await app.windowOps()).filter((o) => o.op === 'set_title').map((o) => o.arg);
  assert.deepEqual(titles, [' ', clean, dirty, clean]);
  await app.close();
});

test('a save while the chosen period is still being read sends nothing; once read, that period is saved', async () => {
  const b = [entry(0, 'kept in B', 5, 'Z', '2024-07-02T10:30:00Z')];
  const app = await openMain(browser, {
    periods: ['A', 'B'],
    active: ['A'],
    commands: { read_hours: [{ reply: [] }, { reply: entries }, { hold: true }] },
  });
  const { page } = app;
  await until(page, () => document.querySelectorAll('.entries-row:not(.title-row):not(.draft-row)').length === 2);
  await typeInto(rows(page).first().locator('input.task'), 'edited in A');
  await page.locator('.titlebar-row select').selectOption('B');
  await untilSent(app, 'read_hours', 3);
  await press(page, 'ControlLeft');
  await page.locator('.titlebar .menubar-option', { hasText: 'File' }).hover();
  await page.locator('body > .menubar-menu > .menubar-option', { hasText: 'Save' }).click();
  await app.quiet();
  assert.deepEqual(await sent(app, 'write_hours'), []);
  assert.equal(await title(page), dirty);

  await app.settle('read_hours', { reply: b });
  await until(page, () => document.querySelector('.entries-row:not(.title-row):not(.draft-row) input.task').value === 'kept in B');
  await press(page, 'ControlLeft');
  await untilSent(app, 'write_hours');
  assert.deepEqual((await sent(app, 'write_hours'))[0].args, { period: { name: 'B' }, entries: b });
  await until(page, (t) => document.querySelector('.titlebar-title').textContent === t, clean);
  await app.close();
});

// A key-up that never reaches the page, as when a date picker's pop-up takes it: a listener on
// the window swallows it before the document sees it.
const releaseElsewhere = async (page, key) => {
  await page.evaluate(() =>
    window.addEventListener('keyup', (event) => event.stopImmediatePropagation(), { capture: true, once: true }),
  );
  await page.keyboard.up(key);
};

test('a Control key released where the page does not see it no longer counts as held', async () => {
  const app = await openLoaded();
  const { page } = app;
  await until(page, () => document.querySelectorAll('.entries-row:not(.title-row):not(.draft-row)').length === 2);
  const task = rows(page).first().locator('input.task');
  await task.fill('');
  await task.focus();
  await page.keyboard.down('ControlLeft');
  await releaseElsewhere(page, 'ControlLeft');
  await page.keyboard.type('yes sister');
  await app.quiet();
  assert.equal(await task.inputValue(), 'yes sister');
  assert.deepEqual(await sent(app, 'write_hours'), []);
  // Held again for real, it saves as before.
  await press(page, 'ControlLeft');
  await untilSent(app, 'write_hours');
  await app.close();
});

test('a rejected write keeps the suffix and the page goes on', async () => {
  const app = await openLoaded({ write_hours: [{ reject: 'missing field `entries`' }, { reply: null }] });
  const { page } = app;
  await until(page, () => document.querySelectorAll('.entries-row:not(.title-row):not(.draft-row)').length === 2);
  await typeInto(rows(page).first().locator('input.task'), 'x');
  await press(page, 'ControlLeft');
  const message = await consoleMessage(app, 'unexpected exception');
  assert.equal(message.text, 'unexpected exception missing field `entries`');
  assert.equal(await title(page), dirty);
  await press(page, 'ControlLeft');
  await until(page, (t) => document.querySelector('.titlebar-title').textContent === t, clean);
  assert.deepEqual(app.errors, []);
  await app.close();
});
