// The summary column: bin lines in byte order, live sums, the total and the clipboard export.
import { before, after, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './harness.js';
import { entry, openMain, until, sent, untilSent, rows, typeInto } from './main_window.js';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser?.close());

const lines = (page) => page.locator('.dashboard-summary .hours-summary').allTextContents();
const untilLines = (page, expected) =>
  until(page, (want) => JSON.stringify([...document.querySelectorAll('.dashboard-summary .hours-summary')].map((e) => e.textContent)) === want, JSON.stringify(expected));
const openPeriod = async (hours) => {
  const app = await openMain(browser, { periods: ['A'], active: ['A'], hours: [[], hours] });
  await untilSent(app, 'read_hours', 2);
  await until(app.page, (n) => document.querySelectorAll('.entries-row:not(.title-row):not(.draft-row)').length === n, hours.length);
  return app;
};
const at = '2024-03-05T14:00:00Z';

test('bins are listed in byte order of their names, the empty name first', async () => {
  const app = await openPeriod([entry(0, '', 1, 'b', at), entry(1, '', 2, 'A', at), entry(2, '', 3, 'a', at), entry(3, '', 4, '', at), entry(4, '', 0, 'a ', at)]);
  assert.deepEqual(await lines(app.page), ['4', 'A2', 'a3', 'a 0', 'b1', 'TOTAL10']);
  assert.equal(await app.page.locator('.dashboard-summary h3').textContent(), 'Summary');
  assert.equal(await app.page.locator('.dashboard-summary hr').getAttribute('style'), 'width: 100%;');
  await app.close();
});

test('lines and total follow edits, removals and additions, not the draft', async () => {
  const app = await openPeriod([entry(0, 'x', 3, 'X', at), entry(1, 'y', 5, 'X', at), entry(2, 'z', 2, 'Y', at)]);
  const { page } = app;
  assert.deepEqual(await lines(page), ['X8', 'Y2', 'TOTAL10']);
  await typeInto(rows(page).nth(1).locator('input.spent'), '6');
  await untilLines(page, ['X9', 'Y2', 'TOTAL11']);
  await typeInto(rows(page).nth(2).locator('input.bin'), 'X');
  await untilLines(page, ['X11', 'TOTAL11']);
  await typeInto(page.locator('.draft-row input.spent'), '7');
  await typeInto(page.locator('.draft-row input.bin'), 'D');
  assert.deepEqual(await lines(page), ['X11', 'TOTAL11']);
  await page.locator('.draft-row button').click();
  await untilLines(page, ['D7', 'X11', 'TOTAL18']);
  await rows(page).nth(3).locator('button').click();
  await untilLines(page, ['X11', 'TOTAL11']);
  await app.close();
});

test('sums past 65535 are shown whole, on the page and in the report', async () => {
  const app = await openPeriod([entry(0, 'a', 65535, 'X', at), entry(1, 'b', 65535, 'X', at), entry(2, 'c', 2, 'Y', at)]);
  const { page } = app;
  assert.deepEqual(await lines(page), ['X131070', 'Y2', 'TOTAL131072']);
  await page.click('text=Export to clipboard');
  await untilSent(app, 'export_to_clipboard');
  const [{ args }] = await sent(app, 'export_to_clipboard');
  assert.ok(args.content.includes('    131070X\r\n    2   Y\r\n'), JSON.stringify(args.content));
  assert.ok(args.content.endsWith('TOTAL131072'), JSON.stringify(args.content));
  await app.close();
});

test('the export sends the report of the entries as they are at the click', async () => {
  const app = await openPeriod([entry(0, 'Review', 2, 'Dev', at), entry(1, 'Post', 1, 'Blog', at), entry(2, 'Testing', 3, 'Dev', at)]);
  const { page } = app;
  await typeInto(rows(page).nth(0).locator('input.spent'), '4');
  await page.click('text=Export to clipboard');
  await untilSent(app, 'export_to_clipboard');
  const [{ args }] = await sent(app, 'export_to_clipboard');
  assert.deepEqual(Object.keys(args), ['content']);
  assert.equal(
    args.content,
    [
      'Post    1   Blog',
      'Review  4   Dev',
      'Testing 3   Dev',
      '============================',
      '        1   Blog',
      '        7   Dev',
      '============================',
      'TOTAL   8',
    ].join('\r\n'),
  );
  await app.close();
});

test('an empty period exports the report of nothing', async () => {
  const app = await openPeriod([]);
  assert.deepEqual(await lines(app.page), ['TOTAL0']);
  await app.page.click('text=Export to clipboard');
  await untilSent(app, 'export_to_clipboard');
  assert.deepEqual((await sent(app, 'export_to_clipboard'))[0].args, {
    content: '============================\r\n============================\r\nTOTAL0',
  });
  await app.close();
});

// What scrolled, and whether the title bar is still what a press at its parts reaches.
const reach = (page) =>
  page.evaluate(() => {
    const summary = document.querySelector('.dashboard-summary');
    const bar = document.querySelector('.titlebar');
    const points = [...bar.querySelectorAll('.menubar-option, select, .titlebar-title, .titlebar-button')].map((e) => {
      const r = e.getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2];
    });
    const total = [...summary.querySelectorAll('.hours-summary')].at(-1).getBoundingClientRect();
    const button = summary.querySelector('button').getBoundingClientRect();
    return {
      pageScrolled: document.scrollingElement.scrollTop !== 0 || document.scrollingElement.scrollLeft !== 0,
      summaryScrolled: summary.scrollTop > 0,
      barOnTop: points.every(([x, y]) => bar.contains(document.elementFromPoint(x, y))),
      totalShown: total.top >= 32 && total.bottom <= innerHeight,
      buttonShown: button.top >= 32 && button.bottom <= innerHeight,
    };
  });

test('with many bins the summary scrolls within its column and the title bar stays on top', async () => {
  const many = Array.from({ length: 30 }, (_, i) => entry(i, `t${i}`, 1, `bin ${String(i).padStart(2, '0')}`, at));
  const shown = { pageScrolled: false, summaryScrolled: true, barOnTop: true, totalShown: true, buttonShown: true };
  const cases = [
    {
      name: 'the wheel, then a click',
      reach: async (page) => {
        const box = await page.locator('.dashboard-summary').boundingBox();
        await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
        await page.mouse.wheel(0, 2000);
        await until(page, () => document.querySelector('.dashboard-summary').scrollTop > 0);
        return page.locator('.dashboard-summary button').click();
      },
    },
    {
      name: 'Tab from the draft row, then Enter',
      reach: async (page) => {
        await page.locator('.draft-row input.bin').focus();
        await page.keyboard.press('Tab');
        await page.keyboard.press('Tab');
        assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Export to clipboard');
        return page.keyboard.press('Enter');
      },
    },
  ];
  for (const c of cases) {
    const app = await openPeriod(many);
    const { page } = app;
    await c.reach(page);
    await untilSent(app, 'export_to_clipboard');
    assert.match((await sent(app, 'export_to_clipboard'))[0].args.content, /\nTOTAL *30$/, c.name);
    assert.deepEqual(await reach(page), shown, c.name);
    await app.close();
  }
});
