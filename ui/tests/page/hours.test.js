// The hours dashboard, its entry rows and its draft row in the main window.
import { before, after, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './harness.js';
import { entry, openMain, until, sent, untilSent, idle, title, rows, typeInto, savedArgs } from './main_window.js';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser?.close());

const NOTICE = 'Period has to be created to add hours record';
const three = [
  entry(0, 'Review', 2, 'Dev', '2024-03-05T14:07:33.250Z'),
  entry(1, 'Testing', 3, 'Dev', '2024-03-06T09:00:00Z'),
  entry(2, 'Post', 1, 'Blog', '2024-03-07T10:30:00Z'),
];
const draft = (page) => page.locator('.draft-row');
const openPeriod = async (hours, extra = {}) => {
  const app = await openMain(browser, { periods: ['A', 'B'], active: ['A'], hours: [[], hours], ...extra });
  await untilSent(app, 'read_hours', 2);
  await until(app.page, (n) => document.querySelectorAll('.entries-row:not(.title-row):not(.draft-row)').length === n, hours.length);
  await until(app.page, () => document.querySelector('.draft-row') !== null);
  return app;
};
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
  await idle(page);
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

test('each row handler writes the entry and marks the title', async () => {
  const cases = [
    ['date', '2024-03-05T15:00', { date: '2024-03-05T15:00:00Z' }],
    ['date', '', {}], // an emptied date keeps the previous one
    ['spent', '007', { spent: 7 }],
    ['spent', '', { spent: 0 }],
    ['spent', '70000', { spent: 0 }],
    ['spent', '2.5', { spent: 0 }],
    ['task', '  spaced ', { label: '  spaced ' }],
    ['bin', '', { bin: '' }],
  ];
  const period = cases.map((_, i) => entry(i, `t${i}`, i + 1, `b${i}`, '2024-03-05T14:07:33.250Z'));
  const app = await openPeriod(period);
  const { page } = app;
  const expected = structuredClone(period);
  for (const [i, [field, text, change]] of cases.entries()) {
    await typeInto(rows(page).nth(i).locator(`input.${field}`), text);
    assert.equal(await title(page), 'Tembra - /w  (needs saving)', `${field} ${text}`);
    // The row never writes its inputs: what was typed stays.
    assert.equal(await rows(page).nth(i).locator(`input.${field}`).inputValue(), text);
    Object.assign(expected[i], change);
    assert.deepEqual((await savedArgs(app)).entries, expected, `${field} ${text}`);
    await until(page, () => !document.querySelector('.titlebar-title').textContent.includes('needs saving'));
  }
  await app.close();
});

test('the remove button takes out only its own row and marks the title', async () => {
  const twins = [entry(0, 'Same', 1, 'X', '2024-03-05T14:00:00Z'), entry(1, 'Same', 1, 'X', '2024-03-05T14:00:00Z'), three[2]];
  const app = await openPeriod(twins);
  const { page } = app;
  await rows(page).nth(1).locator('button').click();
  await until(page, () => document.querySelectorAll('.entries-row:not(.title-row):not(.draft-row)').length === 2);
  assert.equal(await title(page), 'Tembra - /w  (needs saving)');
  assert.deepEqual((await savedArgs(app)).entries, [twins[0], twins[2]]);
  await app.close();
});

test('switching periods discards edits and the draft, and keeps the unsaved mark', async () => {
  const other = [entry(0, 'Other', 5, 'Z', '2024-01-01T00:00:00Z')];
  const app = await openMain(browser, { periods: ['A', 'B'], active: ['A'], hours: [[], three, other] });
  const { page } = app;
  await untilSent(app, 'read_hours', 2);
  await until(page, () => document.querySelectorAll('.entries-row:not(.title-row):not(.draft-row)').length === 3);
  await typeInto(rows(page).first().locator('input.task'), 'edited');
  await typeInto(draft(page).locator('input.task'), 'typed');
  await page.selectOption('.titlebar-row select', 'B');
  await until(page, () => document.querySelectorAll('.entries-row:not(.title-row):not(.draft-row)').length === 1);
  assert.deepEqual((await sent(app, 'read_hours'))[2].args, { period: { name: 'B' } });
  assert.equal(await draft(page).locator('input.task').inputValue(), '');
  assert.equal(await title(page), 'Tembra - /w  (needs saving)');
  // The draft's index changed (4 -> 2), so the focus moved to its spent input.
  assert.equal(await page.evaluate(() => document.activeElement.id), 'draft-spent');
  const args = await savedArgs(app);
  assert.deepEqual(args, { period: { name: 'B' }, entries: other });
  await app.close();
});

test('a reply that does not decode leaves the table as it was', async () => {
  const app = await openPeriod(three, { hours: [[], three, [{ index: 0 }]] });
  const { page } = app;
  await page.selectOption('.titlebar-row select', 'B');
  await untilSent(app, 'read_hours', 3);
  await idle(page);
  assert.equal(await rows(page).count(), 3);
  assert.ok(app.console.some((m) => m.text.includes('read_hours')), JSON.stringify(app.console));
  await app.close();
});
