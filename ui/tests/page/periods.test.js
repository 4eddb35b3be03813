// The period selector in the main window's title bar.
import { before, after, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openPage } from './harness.js';
import { openMain, until, sent, untilSent, typeInto, composeThenEnter } from './main_window.js';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser?.close());

const options = (page) => page.locator('.titlebar-row select option').allTextContents();
const selected = (page) => page.locator('.titlebar-row select').evaluate((s) => [...s.options].filter((o) => o.selected).map((o) => o.value));
const nameInput = (page) => page.locator('input.titlebar-input');
const styleOf = (page, selector) =>
  page.locator(selector).evaluate((e) => ({ opacity: e.style.opacity, width: e.style.width }));
const readPeriods = async (app) => (await sent(app, 'read_hours')).map((c) => c.args.period.name);

test('shows "Workspace invalid" until the workspace check answers, then the periods', async () => {
  const app = await openPage(browser, {
    commands: {
      workspace_location: { hold: true },
      list_periods: { reply: [{ name: 'A' }, { name: 'B' }] },
      active_period: { reply: [{ name: 'B' }] },
    },
  });
  const { page } = app;
  assert.equal(await page.locator('.titlebar-row').textContent(), 'Workspace invalid');
  assert.equal(await page.locator('.titlebar-row').getAttribute('style'), 'color: red');
  await app.settle('workspace_location', { reply: '/w' });
  await until(page, () => document.querySelectorAll('.titlebar-row option').length === 2);
  assert.deepEqual(await options(page), ['A', 'B']);
  assert.deepEqual(await selected(page), ['B']);
  await app.close();
});

test('an invalid workspace keeps the notice', async () => {
  // The notice reads the same before and after the answer; the valid row shows that the answer
  // is handled by the time it is looked at.
  const cases = [
    { reply: '/w', notice: false },
    { reply: '', notice: true },
    { reply: 42, notice: true },
  ];
  for (const c of cases) {
    const app = await openMain(browser, { periods: ['A'], commands: { workspace_location: { hold: true } } });
    await app.settle('workspace_location', { reply: c.reply });
    await app.quiet();
    const notice = (await app.page.locator('.titlebar-row').textContent()) === 'Workspace invalid';
    assert.equal(notice, c.notice, JSON.stringify(c.reply));
    assert.equal(await app.page.locator('.titlebar-row select').count(), c.notice ? 0 : 1);
    await app.close();
  }
});

test('an empty workspace has no options and keeps the default period', async () => {
  const app = await openMain(browser);
  await untilSent(app, 'active_period');
  await app.quiet();
  assert.deepEqual(await options(app.page), []);
  assert.deepEqual(await readPeriods(app), ['']);
  // list_periods and active_period go without an argument object.
  const calls = (await app.commands()).filter((c) => c.command.endsWith('_period') || c.command === 'list_periods');
  assert.deepEqual(calls, [
    { command: 'list_periods', args: undefined },
    { command: 'active_period', args: undefined },
  ]);
  await app.close();
});

test('periods listed but none active: nothing is chosen, and choosing any period reads it', async () => {
  for (const periods of [['A', 'B'], ['A']]) {
    const app = await openMain(browser, { periods });
    const { page } = app;
    await until(page, (n) => document.querySelectorAll('.titlebar-row option').length === n, periods.length);
    await app.quiet();
    assert.deepEqual(await readPeriods(app), ['']);
    assert.equal(await page.locator('p', { hasText: 'Period has to be created to add hours record' }).count(), 1);
    assert.deepEqual(await page.locator('.titlebar-row select').evaluate((s) => [s.selectedIndex, s.value]), [-1, ''], periods.join());
    // The keyboard chooses the first option, as the user would with a lone period.
    await page.focus('.titlebar-row select');
    await page.keyboard.press('ArrowDown');
    await untilSent(app, 'read_hours', 2);
    assert.deepEqual(await readPeriods(app), ['', 'A']);
    assert.deepEqual(await selected(page), ['A']);
    await app.close();
  }
});

test('closed add controls take neither clicks nor the focus', async () => {
  const app = await openMain(browser, { periods: ['A'], active: ['A'] });
  const { page } = app;
  await untilSent(app, 'read_hours', 2);
  const inClosedControls = () =>
    page.evaluate(() => !!document.activeElement.closest('input.titlebar-input, #titlebar-apply-period, #titlebar-cancel-period'));
  // Tab from the select goes past them.
  await page.focus('.titlebar-row select');
  await page.keyboard.press('Tab');
  assert.equal(await inClosedControls(), false);
  await nameInput(page).evaluate((input) => input.focus());
  assert.equal(await inClosedControls(), false);
  // A click where they lie (the icons overflow their collapsed boxes) reaches what is behind them.
  for (const selector of ['input.titlebar-input', '#titlebar-apply-period img', '#titlebar-cancel-period img']) {
    const box = await page.locator(selector).boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    assert.equal(await inClosedControls(), false, selector);
  }
  await page.keyboard.type('x');
  await page.keyboard.press('Enter');
  await app.quiet();
  assert.deepEqual(await sent(app, 'create_period'), []);
  assert.equal((await sent(app, 'list_periods')).length, 1);

  // Open, they take both.
  await page.click('#titlebar-add-period');
  await nameInput(page).click();
  assert.equal(await inClosedControls(), true);
  await app.close();
});

test('choosing a period reads it; opening the add controls brings back the active one', async () => {
  const app = await openMain(browser, { periods: ['A', 'B'], active: ['A'], hours: [[], [], [], []] });
  const { page } = app;
  await untilSent(app, 'read_hours', 2);
  await page.selectOption('.titlebar-row select', 'B');
  await untilSent(app, 'read_hours', 3);
  assert.deepEqual(await readPeriods(app), ['', 'A', 'B']);
  assert.deepEqual(await selected(page), ['B']);

  assert.deepEqual(await styleOf(page, '#titlebar-add-period'), { opacity: '1', width: '24px' });
  assert.deepEqual(await styleOf(page, 'input.titlebar-input'), { opacity: '0', width: '0px' });
  assert.deepEqual(await styleOf(page, '#titlebar-apply-period'), { opacity: '0', width: '0px' });
  await page.click('#titlebar-add-period');
  await untilSent(app, 'read_hours', 4);
  assert.deepEqual(await readPeriods(app), ['', 'A', 'B', 'A']);
  assert.deepEqual(await selected(page), ['A']);
  assert.deepEqual(await styleOf(page, '#titlebar-add-period'), { opacity: '0', width: '24px' });
  assert.deepEqual(await styleOf(page, 'input.titlebar-input'), { opacity: '1', width: '8em' });
  assert.deepEqual(await styleOf(page, '#titlebar-apply-period'), { opacity: '1', width: '24px' });
  assert.deepEqual(await styleOf(page, '#titlebar-cancel-period'), { opacity: '1', width: '24px' });

  // Cancel closes the controls and loads once more; a second cancel changes nothing.
  await page.click('#titlebar-cancel-period');
  await untilSent(app, 'list_periods', 3);
  await page.locator('#titlebar-cancel-period').dispatchEvent('click');
  await app.quiet();
  assert.equal((await sent(app, 'list_periods')).length, 3);
  assert.deepEqual(await styleOf(page, 'input.titlebar-input'), { opacity: '0', width: '0px' });
  await app.close();
});

test('invalid names are marked "incorrect" and never sent', async () => {
  const app = await openMain(browser, { periods: ['A'], active: ['A'] });
  const { page } = app;
  await page.click('#titlebar-add-period');
  // A file name holds at most 255 bytes, ".csv" included.
  for (const name of ['a b', 'a/b', 'a\\b', 'a:b', 'x😀', 'n'.repeat(252), 'é'.repeat(126)]) {
    await typeInto(nameInput(page), name);
    assert.equal(await nameInput(page).evaluate((e) => e.classList.contains('incorrect')), true, name);
    await page.click('#titlebar-apply-period');
    await nameInput(page).focus();
    await page.keyboard.press('Enter');
  }
  await app.quiet();
  assert.deepEqual(await sent(app, 'create_period'), []);
  assert.deepEqual(await styleOf(page, 'input.titlebar-input'), { opacity: '1', width: '8em' });
  for (const name of ['2024-07_a.b', 'Отчёт', 'αβγ', '١٢٣', 'n'.repeat(251), '']) {
    await typeInto(nameInput(page), name);
    assert.equal(await nameInput(page).getAttribute('class'), 'titlebar-input', name);
  }
  await app.close();
});

test('Enter or the accept button creates a valid period, closes the controls and selects it', async () => {
  const app = await openMain(browser, {
    periods: ['A'],
    active: ['A'],
    hours: [[], [], [], []],
    commands: {
      list_periods: [{ reply: [{ name: 'A' }] }, { reply: [{ name: 'A' }] }, { reply: [{ name: 'A' }, { name: '2024-07_a.b' }] }],
      active_period: [{ reply: [{ name: 'A' }] }, { reply: [{ name: 'A' }] }, { reply: [{ name: '2024-07_a.b' }] }],
    },
  });
  const { page } = app;
  await untilSent(app, 'read_hours', 2);
  await page.click('#titlebar-add-period');
  await typeInto(nameInput(page), '2024-07_a.b');
  // The keypad's Enter has another key code and does nothing.
  await nameInput(page).focus();
  await page.keyboard.press('NumpadEnter');
  await app.quiet();
  assert.deepEqual(await sent(app, 'create_period'), []);
  await page.keyboard.press('Enter');
  await untilSent(app, 'create_period');
  assert.deepEqual((await sent(app, 'create_period'))[0].args, { name: '2024-07_a.b' });
  await untilSent(app, 'read_hours', 3);
  assert.deepEqual(await selected(page), ['2024-07_a.b']);
  assert.deepEqual(await styleOf(page, 'input.titlebar-input'), { opacity: '0', width: '0px' });
  // The name is kept for the next time the controls open.
  assert.equal(await nameInput(page).inputValue(), '2024-07_a.b');

  // The empty name is valid and is sent as it is.
  await page.click('#titlebar-add-period');
  await typeInto(nameInput(page), '');
  await page.click('#titlebar-apply-period');
  await untilSent(app, 'create_period', 2);
  assert.deepEqual((await sent(app, 'create_period'))[1].args, { name: '' });
  await app.close();
});

test('the Enter that commits a composition in the name input creates nothing', async () => {
  const app = await openMain(browser, { periods: ['A'], active: ['A'] });
  const { page } = app;
  await untilSent(app, 'read_hours', 2);
  await page.click('#titlebar-add-period');
  await composeThenEnter(page, nameInput(page));
  await app.quiet();
  assert.deepEqual(await sent(app, 'create_period'), []);
  await page.keyboard.press('Enter');
  await untilSent(app, 'create_period');
  assert.deepEqual((await sent(app, 'create_period'))[0].args, { name: 'に' });
  await app.close();
});

test('a rejected creation leaves the controls open', async () => {
  const app = await openMain(browser, { periods: ['A'], active: ['A'], commands: { create_period: { reject: 'boom' } } });
  const { page } = app;
  await page.click('#titlebar-add-period');
  await typeInto(nameInput(page), 'B');
  await page.click('#titlebar-apply-period');
  await untilSent(app, 'create_period');
  await app.quiet();
  assert.deepEqual(await styleOf(page, 'input.titlebar-input'), { opacity: '1', width: '8em' });
  assert.ok(app.console.some((m) => m.text.includes('unexpected exception')));
  await app.close();
});
