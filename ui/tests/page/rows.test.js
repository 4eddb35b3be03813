// The entry rows of the hours dashboard, and reading another period over edited rows.
import { before, after, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './harness.js';
import { entry, openMain, until, sent, untilSent, title, rows, typeInto, savedArgs, three, draft, openPeriodIn } from './main_window.js';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser?.close());

const openPeriod = (hours, extra) => openPeriodIn(browser, hours, extra);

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
    // While the field keeps the focus, what was typed stays.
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
  await app.quiet();
  assert.equal(await rows(page).count(), 3);
  assert.ok(app.console.some((m) => m.text.includes('read_hours')), JSON.stringify(app.console));
  await app.close();
});

const fields = (row) => row.locator('input').evaluateAll((inputs) => inputs.map((i) => i.value));
const lines = (page) => page.locator('.dashboard-summary .hours-summary').allTextContents();

test('after a period switch or a reload the rows show and edit the entries read', async () => {
  const a = [entry(0, 'Review', 2, 'Dev', '2024-03-05T14:07:00Z')];
  const b = [entry(0, 'Other', 5, 'Z', '2024-01-01T00:00:00Z')];
  const app = await openMain(browser, { periods: ['A', 'B'], active: ['B'], hours: [[], b, a, b] });
  const { page } = app;
  await untilSent(app, 'read_hours', 2);
  await until(page, () => document.querySelector('.entries-row:not(.title-row):not(.draft-row) input.task')?.value === 'Other');

  // The same index in both periods: the row must still be the one of the entry read.
  await page.selectOption('.titlebar-row select', 'A');
  await untilSent(app, 'read_hours', 3);
  await app.quiet();
  assert.deepEqual(await fields(rows(page).first()), ['2024-03-05T14:07', '2', 'Review', 'Dev']);
  await typeInto(rows(page).first().locator('input.spent'), '7');
  assert.deepEqual(await lines(page), ['Dev7', 'TOTAL7']);
  assert.deepEqual(await savedArgs(app), { period: { name: 'A' }, entries: [{ ...a[0], spent: 7 }] });
  await rows(page).first().locator('button').click();
  await until(page, () => document.querySelectorAll('.entries-row:not(.title-row):not(.draft-row)').length === 0);

  // Opening the add controls reloads the back end's active period, B.
  await page.click('#titlebar-add-period');
  await untilSent(app, 'read_hours', 4);
  await until(page, () => document.querySelectorAll('.entries-row:not(.title-row):not(.draft-row)').length === 1);
  assert.deepEqual(await fields(rows(page).first()), ['2024-01-01T00:00', '5', 'Other', 'Z']);
  await app.close();
});

test("a row's hours and date fields show what is stored once they lose the focus", async () => {
  const cases = [
    ['70000', 0],
    ['2.5', 0],
    ['-3', 0],
    ['abc', 0],
    ['', 0],
    ['007', 7],
    ['+12', 12],
  ];
  const period = cases.map((_, i) => entry(i, `t${i}`, 1, 'b', '2024-03-05T14:07:00Z'));
  const app = await openPeriod(period);
  const { page } = app;
  for (const [i, [typed]] of cases.entries()) {
    const spent = rows(page).nth(i).locator('input.spent');
    await spent.click();
    await page.keyboard.press('Control+A');
    await page.keyboard.press('Delete');
    await page.keyboard.type(typed);
    await page.keyboard.press('Tab');
  }
  const shown = await rows(page).locator('input.spent').evaluateAll((inputs) => inputs.map((i) => i.value));
  assert.deepEqual(shown, cases.map(([, stored]) => String(stored)));
  const stored = (await savedArgs(app)).entries.map((e) => e.spent);
  assert.deepEqual(stored, cases.map(([, value]) => value));

  // An emptied date keeps the stored one, and so shows it once the field is left.
  const date = rows(page).first().locator('input.date');
  await date.focus();
  await typeInto(date, '');
  await date.evaluate((input) => input.blur());
  assert.equal(await date.inputValue(), '2024-03-05T14:07');
  assert.equal((await savedArgs(app)).entries[0].date, '2024-03-05T14:07:00Z');
  await app.close();
});

test('one scroll to the bottom of a long period shows its last entry above the draft row', async () => {
  const long = Array.from({ length: 2000 }, (_, i) => entry(i, `t${i}`, 1, `b${i % 7}`, '2024-03-05T14:07:00Z'));
  const app = await openPeriod(long);
  const { page } = app;
  const bottom = await page.evaluate(async () => {
    // Rows coming into view are drawn (and measured) in the frames after the scroll.
    const frames = async (n) => {
      for (let i = 0; i < n; i++) await new Promise((r) => requestAnimationFrame(r));
    };
    const area = document.querySelector('.scroll-container');
    const height = area.scrollHeight;
    area.scrollTop = area.scrollHeight;
    await frames(5);
    const last = [...document.querySelectorAll('.entries-row:not(.title-row):not(.draft-row)')].at(-1).getBoundingClientRect();
    const header = document.querySelector('.title-row').getBoundingClientRect();
    const draftRow = document.querySelector('.draft-row').getBoundingClientRect();
    return {
      grew: area.scrollHeight - height,
      atEnd: Math.abs(area.scrollTop + area.clientHeight - area.scrollHeight) <= 1,
      lastShown: last.top >= header.bottom && last.bottom <= draftRow.top,
    };
  });
  // The rows drawn at the bottom take the height that the rows out of view were given.
  assert.deepEqual(bottom, { grew: 0, atEnd: true, lastShown: true });
  await app.close();
});
