// The application root: the view chosen by the window label, the workspace check and the title it
// fills in, the menu actions, and what a rejected command does to the page.
import { before, after, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openPage, consoleMessage } from './harness.js';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser?.close());

const titleText = (page) => page.locator('.titlebar-title').textContent();
const setTitles = async (app) => (await app.windowOps()).filter((o) => o.op === 'set_title').map((o) => o.arg);

test('the view is chosen by the exact window label', async () => {
  const cases = [
    { label: 'main', menus: ['File', 'Help'], title: ' ' },
    { label: 'about', menus: [], title: 'About' },
    { label: 'preferences', menus: [], title: 'Preferences' },
    { label: 'Main', none: true },
    { label: 'other', none: true },
  ];
  for (const c of cases) {
    const app = await openPage(browser, { label: c.label, commands: { workspace_location: { hold: true } } });
    const { page } = app;
    const view = await page.evaluate(() => ({
      mains: [...document.querySelectorAll('body > main')].map((m) => m.className),
      menus: [...document.querySelectorAll('.titlebar .menubar-option')].map((o) => o.textContent),
    }));
    if (c.none) {
      assert.deepEqual(view, { mains: [], menus: [] }, c.label);
    } else {
      assert.deepEqual(view, { mains: ['container'], menus: c.menus }, c.label);
      assert.equal(await titleText(page), c.title, c.label);
    }
    // The workspace check runs in every window, with no argument object.
    const checks = (await app.commands()).filter((call) => call.command === 'workspace_location');
    assert.deepEqual(checks, [{ command: 'workspace_location', args: undefined }], c.label);
    await app.close();
  }
});

test('the workspace check sets the title from the folder, and only from a non-empty text', async () => {
  const cases = [
    { reply: { reply: 'C:\\W' }, title: 'Tembra - C:\\W ', requests: [' ', 'Tembra - C:\\W '] },
    { reply: { reply: '/home/a b/"q"' }, title: 'Tembra - /home/a b/"q" ', requests: [' ', 'Tembra - /home/a b/"q" '] },
    { reply: { reply: '' }, title: ' ', requests: [' '] },
    { reply: { reply: 42 }, title: ' ', requests: [' '] },
    { reply: { reply: null }, title: ' ', requests: [' '] },
    { reply: { reject: 'boom' }, title: ' ', requests: [' '], logged: true },
  ];
  for (const c of cases) {
    const app = await openPage(browser, { commands: { workspace_location: { hold: true } } });
    const { page } = app;
    // Before the answer the title is a single space, and that is what the window is sent.
    assert.equal(await titleText(page), ' ');
    await app.settle('workspace_location', c.reply);
    if (c.logged) {
      const message = await consoleMessage(app, 'unexpected exception');
      assert.equal(message.text, 'unexpected exception boom');
    } else {
      await page.waitForFunction(() => window.__tembraFake.held.length === 0);
    }
    await page.waitForFunction((t) => document.querySelector('.titlebar-title').textContent === t, c.title);
    await app.quiet();
    assert.deepEqual(await setTitles(app), c.requests, JSON.stringify(c.reply));
    await app.close();
  }
});

test('the menu actions call their commands without arguments; Exit closes the window', async () => {
  const app = await openPage(browser, { commands: { workspace_location: { reply: 'C:\\W' } } });
  const { page } = app;
  const choose = async (menu, action) => {
    await page.locator('.titlebar .menubar-option', { hasText: menu }).hover();
    await page.locator('body > .menubar-menu > .menubar-option', { hasText: action }).click();
  };
  await choose('File', 'Preferences');
  await choose('Help', 'About');
  await choose('Help', 'Check for updates');
  await choose('File', 'Exit');
  const startup = ['list_periods', 'active_period', 'read_hours'];
  await page.waitForFunction((n) => window.__tembraFake.commands.filter((c) => !n.includes(c.command)).length === 4, startup);
  assert.deepEqual((await app.commands()).filter((c) => !startup.includes(c.command)), [
    { command: 'workspace_location', args: undefined },
    { command: 'show_preferences', args: undefined },
    { command: 'show_about', args: undefined },
    { command: 'install_update', args: undefined },
  ]);
  assert.deepEqual((await app.windowOps()).filter((o) => o.op !== 'set_title'), [{ op: 'close' }]);
  const labels = await page.evaluate(() =>
    [...document.querySelectorAll('body > .menubar-menu')].map((m) => m.textContent),
  );
  assert.deepEqual(labels, ['SaveCtrl+SPreferencesExit']);
  await app.close();
});

test('a rejected command goes to the console and the page stays usable', async () => {
  const app = await openPage(browser, {
    commands: {
      workspace_location: { reply: 'C:\\W' },
      install_update: { reject: 'update check failed: no network' },
      show_about: { reply: null },
    },
  });
  const { page } = app;
  const choose = async (menu, action) => {
    await page.locator('.titlebar .menubar-option', { hasText: menu }).hover();
    await page.locator('body > .menubar-menu > .menubar-option', { hasText: action }).click();
  };
  await choose('Help', 'Check for updates');
  const message = await consoleMessage(app, 'unexpected exception');
  assert.equal(message.type, 'error');
  assert.equal(message.text, 'unexpected exception update check failed: no network');
  await choose('Help', 'About');
  await page.click('#titlebar-minimize');
  await page.waitForFunction(() => window.__tembraFake.commands.some((c) => c.command === 'show_about'));
  assert.deepEqual((await app.windowOps()).filter((o) => o.op === 'minimize'), [{ op: 'minimize' }]);
  assert.equal(await titleText(page), 'Tembra - C:\\W ');
  assert.deepEqual(app.errors, []);
  await app.close();
});

test('the save shortcut in the About window sends nothing', async () => {
  const app = await openPage(browser, { label: 'about' });
  const { page } = app;
  await app.quiet();
  const before = await app.commands();
  await page.keyboard.down('ControlLeft');
  await page.keyboard.press('KeyS');
  await page.keyboard.up('ControlLeft');
  await app.quiet();
  assert.deepEqual(await app.commands(), before);
  assert.deepEqual(app.console.filter((m) => m.type === 'error'), []);
  await app.close();
});

test('a right click opens no context menu', async () => {
  const app = await openPage(browser);
  const cancelled = await app.page.evaluate(() => {
    const event = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
    return !document.querySelector('main').dispatchEvent(event);
  });
  assert.ok(cancelled);
  await app.close();
});

test('a window label that is not text is a fatal error on the console and shows no view', async () => {
  const app = await openPage(browser, { label: 42 });
  const message = await consoleMessage(app, 'fatal error');
  assert.equal(message.text, 'fatal error: window label is not text');
  assert.equal(await app.page.locator('body > main').count(), 0);
  assert.deepEqual(app.errors, []);
  await app.close();
});
