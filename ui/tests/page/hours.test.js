// The hours dashboard and its draft row in the main window.
import { before, after, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './harness.js';
import { entry, openMain, until, sent, untilSent, title, rows, typeInto, savedArgs, three, draft, openPeriodIn, composeThenEnter } from './main_window.js';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser?.close());

const NOTICE = 'Period has to be created to add hours record';
const openPeriod = (hours, extra) => openPeriodIn(browser, hours, extra);
const indices = (args) => args.entries.map((e) => e.index);

test('first start reads the empty period and shows the notice and an empty summary', async () => {
  const app = await openMain(browser, { commands: { read_hours: { hold: true } } });
  const { page } = app;
  assert.equal(await page.locator('.dashboard-table p').first().textContent(), 'Loading ...');
  assert.equal(await page.locator('.dashboard-summary p').textContent(), 'Nothing to summarize yet');
  assert.equal(await page.locator('.dashboard-table p', { hasText: NOTICE }).count(), 1);
  await untilSent(app, 'read_hours');
  assert.deepEqual((await sent(app, 'read_hours'))[0].args, { period: { name: '' } });
  await app.settle('read_hours', { reply: [] });
  await until(page, () => document.querySelector('.dashboard-summary h3') !== null);
  assert.equal(await page.locator('.dashboard-table p', { hasText: 'Loading ...' }).count(), 0);
  assert.equal(await page.locator('.dashboard-summary .hours-summary').count(), 1);
  assert.equal(await page.locator('.dashboard-summary .hours-summary').textContent(), 'TOTAL0');
  assert.equal(await page.locator('.draft-row').count(), 0);
  // Neither Enter nor anything else can add: there is no draft row.
  const saved = await savedArgs(app);
  assert.deepEqual(saved, { period: { name: '' }, entries: [] });
  await app.close();
});

test('loaded rows show their fields; additions get consecutive indices and are saved', async () => {
  const app = await openPeriod(three);
  const { page } = app;
  const first = rows(page).first();
  assert.deepEqual(
    await first.locator('input').evaluateAll((inputs) => inputs.map((i) => i.value)),
    ['2024-03-05T14:07', '2', 'Review', 'Dev'],
  );
  assert.equal(await title(page), 'Tembra - /w ');
  await typeInto(draft(page).locator('input.date'), '2024-04-01T08:15');
  await typeInto(draft(page).locator('input.task'), 'Plan');
  await typeInto(draft(page).locator('input.bin'), 'Ops');
  await typeInto(draft(page).locator('input.spent'), '4');
  // Editing the draft alone marks nothing.
  assert.equal(await title(page), 'Tembra - /w ');
  await draft(page).locator('button').click();
  await until(page, () => document.querySelectorAll('.entries-row:not(.title-row):not(.draft-row)').length === 4);
  assert.equal(await title(page), 'Tembra - /w  (needs saving)');
  // The fresh draft: the focus is in its spent input, which shows 1.
  assert.equal(await page.evaluate(() => document.activeElement.id), 'draft-spent');
  assert.deepEqual(await draft(page).locator('input').evaluateAll((i) => i.slice(1).map((e) => e.value)), ['1', '', '']);
  await draft(page).locator('button').click();
  await until(page, () => document.querySelectorAll('.entries-row:not(.title-row):not(.draft-row)').length === 5);

  const args = await savedArgs(app);
  assert.equal(args.period.name, 'A');
  assert.deepEqual(indices(args), [0, 1, 2, 4, 5]);
  assert.deepEqual(args.entries.slice(0, 4), [...three, entry(4, 'Plan', 4, 'Ops', '2024-04-01T08:15:00Z')]);
  assert.deepEqual(
    [args.entries[4].label, args.entries[4].spent, args.entries[4].bin],
    ['', 1, ''],
  );
  await until(page, () => !document.querySelector('.titlebar-title').textContent.includes('needs saving'));
  await app.close();
});

test('indices after removals stay unique and above the rows shown', async () => {
  const app = await openPeriod([]);
  const { page } = app;
  const add = () => draft(page).locator('button').click();
  await add();
  await add();
  await rows(page).first().locator('button').click();
  await add();
  await add();
  await until(page, () => document.querySelectorAll('.entries-row:not(.title-row):not(.draft-row)').length === 3);
  assert.deepEqual(indices(await savedArgs(app)), [2, 3, 4]);
  await app.close();
});

test('Enter in the spent, task or bin input adds, also with Shift; keypad Enter and the date input do not', async () => {
  const app = await openPeriod([]);
  const { page } = app;
  const count = () => rows(page).count();
  await draft(page).locator('input.date').focus();
  await page.keyboard.press('Enter');
  await draft(page).locator('input.task').focus();
  await page.keyboard.press('NumpadEnter');
  await app.quiet();
  assert.equal(await count(), 0);
  for (const [field, key] of [['spent', 'Enter'], ['task', 'Enter'], ['bin', 'Enter'], ['task', 'Shift+Enter']]) {
    const before = await count();
    await draft(page).locator(`input.${field}`).focus();
    await page.keyboard.press(key);
    await until(page, (n) => document.querySelectorAll('.entries-row:not(.title-row):not(.draft-row)').length === n, before + 1);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'draft-spent', `${key} in ${field}`);
  }
  await app.close();
});

test('the draft spent input shows 0 once cleared', async () => {
  const app = await openPeriod([]);
  const spent = draft(app.page).locator('input.spent');
  await typeInto(spent, '');
  assert.equal(await spent.inputValue(), '0');
  await app.close();
});

test('a period takes entries up to index 65535; then the add button says it is full and the draft stays', async () => {
  const app = await openPeriod([entry(65533, 'a', 1, 'X', '2024-03-05T14:00:00Z'), entry(65534, 'b', 1, 'X', '2024-03-05T14:00:00Z')]);
  const { page } = app;
  const add = draft(page).locator('button');
  await typeInto(draft(page).locator('input.task'), 'last');
  await add.click();
  await until(page, () => document.querySelectorAll('.entries-row:not(.title-row):not(.draft-row)').length === 3);
  assert.deepEqual(indices(await savedArgs(app)), [65533, 65534, 65535]);

  const state = () => add.evaluate((b) => ({ disabled: b.disabled, title: b.getAttribute('title') }));
  assert.deepEqual(await state(), { disabled: true, title: 'The period is full: it takes no more entries' });
  await typeInto(draft(page).locator('input.task'), 'one more');
  await draft(page).locator('input.task').focus();
  await page.keyboard.press('Enter');
  await app.quiet();
  assert.equal(await rows(page).count(), 3);
  assert.equal(await draft(page).locator('input.task').inputValue(), 'one more');

  // Removing the entry at the last index makes room for the draft again.
  await rows(page).nth(2).locator('button').click();
  assert.deepEqual(await state(), { disabled: false, title: null });
  await add.click();
  await until(page, () => document.querySelectorAll('.entries-row:not(.title-row):not(.draft-row)').length === 3);
  assert.equal(await rows(page).nth(2).locator('input.task').inputValue(), 'one more');
  await app.close();
});

test('the Enter that commits a composition does not add the draft', async () => {
  const app = await openPeriod([]);
  const { page } = app;
  const task = draft(page).locator('input.task');
  await composeThenEnter(page, task);
  await app.quiet();
  assert.equal(await rows(page).count(), 0);
  assert.equal(await task.inputValue(), 'に');
  await page.keyboard.press('Enter');
  await until(page, () => document.querySelectorAll('.entries-row:not(.title-row):not(.draft-row)').length === 1);
  assert.equal((await savedArgs(app)).entries[0].label, 'に');
  await app.close();
});

test('a fresh draft is dated with the current time, also past 2038 and past 2106', async () => {
  // 2^31 and 2^32 seconds after 1970, and a time well past both.
  for (const now of ['2038-01-19T03:14:08Z', '2106-02-07T06:28:16Z', '2107-06-01T09:30:15.250Z']) {
    const app = await openMain(browser, { periods: ['A'], active: ['A'], hours: [[], []], clock: now });
    const { page } = app;
    await until(page, () => document.querySelector('.draft-row') !== null);
    assert.equal(await draft(page).locator('input.date').inputValue(), now.slice(0, 16), now);
    await draft(page).locator('button').click();
    await until(page, () => document.querySelectorAll('.entries-row:not(.title-row):not(.draft-row)').length === 1);
    assert.equal((await savedArgs(app)).entries[0].date, now, now);
    await app.close();
  }
});
