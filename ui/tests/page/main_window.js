// Shared steps of the main window's page tests: the real App in a main window whose fake shell
// answers the workspace, period and hours commands from a table.
import { openPage, until, untilSent, sent } from './harness.js';

export { until, untilSent, sent };

export const entry = (index, label, spent, bin, date) => ({ index, label, spent, bin, date });

// Opens the app. `periods` and `active` answer list_periods and active_period; `hours` answers the
// read_hours calls in order (the first read is of the empty default period). `clock` sets the
// page's time.
export function openMain(browser, { periods = [], active = [], hours = [[]], commands = {}, clock } = {}) {
  return openPage(browser, {
    clock,
    commands: {
      workspace_location: { reply: '/w' },
      list_periods: { reply: periods.map((name) => ({ name })) },
      active_period: { reply: active.map((name) => ({ name })) },
      read_hours: hours.map((reply) => ({ reply })),
      ...commands,
    },
  });
}

export const title = (page) => page.locator('.titlebar-title').textContent();
export const rows = (page) => page.locator('.entries-row:not(.title-row):not(.draft-row)');

// Sets an input's value and fires "input", as typing or the date picker does.
export async function typeInto(locator, value) {
  await locator.evaluate((input, v) => {
    input.value = v;
    input.dispatchEvent(new Event('input', { bubbles: true }));
  }, value);
}

export async function save(page) {
  await page.keyboard.down('ControlLeft');
  await page.keyboard.press('KeyS');
  await page.keyboard.up('ControlLeft');
}

// Saves and returns the write_hours arguments sent.
export async function savedArgs(app) {
  const before = (await sent(app, 'write_hours')).length;
  await save(app.page);
  await untilSent(app, 'write_hours', before + 1);
  return (await sent(app, 'write_hours'))[before].args;
}

// Three entries over two bins, and the draft row, for the dashboard's tests.
export const three = [
  entry(0, 'Review', 2, 'Dev', '2024-03-05T14:07:33.250Z'),
  entry(1, 'Testing', 3, 'Dev', '2024-03-06T09:00:00Z'),
  entry(2, 'Post', 1, 'Blog', '2024-03-07T10:30:00Z'),
];
export const draft = (page) => page.locator('.draft-row');

// The main window with periods A and B, A active and holding the entries, once its rows and its
// draft row show.
export async function openPeriodIn(browser, hours, extra = {}) {
  const app = await openMain(browser, { periods: ['A', 'B'], active: ['A'], hours: [[], hours], ...extra });
  await untilSent(app, 'read_hours', 2);
  await until(app.page, (n) => document.querySelectorAll('.entries-row:not(.title-row):not(.draft-row)').length === n, hours.length);
  await until(app.page, () => document.querySelector('.draft-row') !== null);
  return app;
}

// Composes "ni" in the input and presses Enter during the composition (Chromium's key event then
// says isComposing), commits "に", then sends the Enter key-down with the key code 229 alone, as
// WebKit marks the Enter that commits a composition.
export async function composeThenEnter(page, input) {
  await input.focus();
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.imeSetComposition', { text: 'ni', selectionStart: 2, selectionEnd: 2 });
  await page.keyboard.press('Enter');
  await cdp.send('Input.insertText', { text: 'に' });
  await input.evaluate((element) =>
    element.dispatchEvent(new KeyboardEvent('keydown', { code: 'Enter', key: 'Enter', keyCode: 229, bubbles: true })),
  );
  await cdp.detach();
}
