// The title bar: its DOM in both schemes, the hover menus attached to the body, the title
// requests and the window buttons. The fixture page mounts a bar with nested and empty menus.
import { before, after, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openPage } from './harness.js';
import { entry, openPeriodIn, rows, typeInto, until } from './main_window.js';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser?.close());

const fixture = (options = {}) =>
  openPage(browser, { path: `/fixtures/toolbar.html${options.invert ? '?invert' : ''}`, ...options });

// What a bar looks like, reduced to what the tests compare.
const describeBar = (page) =>
  page.evaluate(() => {
    const bar = document.querySelector('.titlebar');
    const [left, right] = bar.querySelectorAll(':scope > .titlebar-buttons');
    const title = bar.querySelector(':scope > .titlebar-title');
    return {
      barClass: bar.getAttribute('class'),
      barDrag: bar.getAttribute('data-tembra-drag-region'),
      children: [...bar.children].map((e) => e.className),
      left: [...left.children].map((e) => `${e.tagName.toLowerCase()}.${e.className}`),
      icon: left.querySelector('img') && {
        src: left.querySelector('img').getAttribute('src'),
        width: left.querySelector('img').getAttribute('width'),
        height: left.querySelector('img').getAttribute('height'),
        style: left.querySelector('img').getAttribute('style'),
      },
      title: {
        text: title.textContent,
        drag: title.getAttribute('data-tembra-drag-region'),
        left: title.style.left,
        textAlign: title.style.textAlign,
        fontSize: title.style.fontSize,
        width: title.style.width,
        color: getComputedStyle(title).color,
      },
      buttons: [...right.children].map((b) => ({
        id: b.id,
        class: b.getAttribute('class'),
        svgClass: b.querySelector('svg').getAttribute('class'),
        viewBox: b.querySelector('svg').getAttribute('viewBox'),
        filter: b.querySelector('svg').style.filter,
        namespace: b.querySelector('svg').namespaceURI,
        d: b.querySelector('path').getAttribute('d'),
        iconColor: getComputedStyle(b.querySelector('svg')).filter,
      })),
      background: getComputedStyle(bar).backgroundColor,
      height: bar.getBoundingClientRect().height,
    };
  });

const minimizeD = 'M20 14H4v-4h16';
const maximizeD = 'M4 4h16v16H4zm2 4v10h12V8z';
const closeD =
  'M19 6.41L17.59 5L12 10.59L6.41 5L5 6.41L10.59 12L5 17.59L6.41 19L12 13.41L17.59 19L19 17.59L13.41 12z';
const svgNs = 'http://www.w3.org/2000/svg';

test('the main window has the light bar with icon, menus and a centred dark title', async () => {
  const app = await openPage(browser, { commands: { workspace_location: { reply: 'C:\\W' } } });
  await app.page.waitForFunction(() => document.querySelector('.titlebar-title').textContent !== ' ');
  const bar = await describeBar(app.page);
  assert.equal(bar.barClass, 'titlebar titlebar-light');
  assert.equal(bar.barDrag, '');
  assert.deepEqual(bar.children, ['titlebar-buttons', 'titlebar-title', 'titlebar-buttons']);
  assert.deepEqual(bar.left.slice(0, 3), ['img.', 'div.menubar-option', 'div.menubar-option']);
  assert.deepEqual(bar.icon, {
    src: 'assets/icon.png',
    width: '16px',
    height: '16px',
    style: 'padding-left: 0.2em; padding-right: 0.6em;',
  });
  assert.deepEqual(bar.title, {
    text: 'Tembra - C:\\W ',
    drag: '',
    left: '30%',
    textAlign: 'center',
    fontSize: '0.8em',
    width: '40%',
    color: 'rgb(15, 15, 15)',
  });
  assert.deepEqual(
    bar.buttons.map(({ iconColor, ...b }) => b),
    [
      { id: 'titlebar-minimize', class: 'titlebar-button titlebar-button-light', svgClass: 'titlebar-icon', viewBox: '0 0 24 24', filter: '', namespace: svgNs, d: minimizeD },
      { id: 'titlebar-maximize', class: 'titlebar-button titlebar-button-light', svgClass: 'titlebar-icon', viewBox: '0 0 24 24', filter: '', namespace: svgNs, d: maximizeD },
      { id: 'titlebar-close', class: 'titlebar-button titlebar-button-close titlebar-button-light', svgClass: 'titlebar-icon-close', viewBox: '0 0 24 24', filter: 'invert(0)', namespace: svgNs, d: closeD },
    ],
  );
  assert.equal(bar.background, 'rgb(224, 224, 224)');
  assert.equal(bar.height, 32);
  await app.close();
});

for (const label of ['about', 'preferences']) {
  test(`the ${label} window has the inverted bar with a white left-aligned title and no icon`, async () => {
    const app = await openPage(browser, { label });
    const bar = await describeBar(app.page);
    assert.equal(bar.barClass, 'titlebar titlebar-light-invert');
    assert.equal(bar.icon, null);
    assert.deepEqual(bar.left, []);
    assert.deepEqual(bar.title, {
      text: label === 'about' ? 'About' : 'Preferences',
      drag: '',
      left: '1em',
      textAlign: 'left',
      fontSize: '0.8em',
      width: '40%',
      color: 'rgb(255, 255, 255)',
    });
    assert.deepEqual(
      bar.buttons.map((b) => [b.id, b.class, b.svgClass, b.filter, b.iconColor]),
      [
        ['titlebar-minimize', 'titlebar-button titlebar-button-light-invert', 'titlebar-icon titlebar-icon-invert', '', 'invert(1)'],
        ['titlebar-maximize', 'titlebar-button titlebar-button-light-invert', 'titlebar-icon titlebar-icon-invert', '', 'invert(1)'],
        ['titlebar-close', 'titlebar-button titlebar-button-close titlebar-button-light-invert', 'titlebar-icon-close', 'invert(1)', 'invert(1)'],
      ],
    );
    assert.equal(bar.background, 'rgb(6, 78, 59)');
    await app.close();
  });
}

// Where the parts of the title text are drawn, against the title's own box.
const titleLayout = (page) =>
  page.evaluate(() => {
    const title = document.querySelector('.titlebar-title');
    const box = title.getBoundingClientRect();
    const walker = document.createTreeWalker(title, NodeFilter.SHOW_TEXT);
    const rectsOf = (wanted) => {
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const at = node.data.indexOf(wanted);
        if (at >= 0) {
          const range = document.createRange();
          range.setStart(node, at);
          range.setEnd(node, at + wanted.length);
          walker.currentNode = title;
          return [...range.getClientRects()];
        }
      }
      walker.currentNode = title;
      return [];
    };
    const inside = (rects) =>
      rects.length > 0 && rects.every((r) => r.left >= box.left - 0.5 && r.right <= box.right + 0.5 && r.top >= box.top && r.bottom <= box.bottom);
    // A press on the text must still reach the drag region.
    const [start] = rectsOf('Tembra - ');
    return {
      height: box.height,
      startShown: inside(rectsOf('Tembra - ')),
      noteShown: inside(rectsOf('(needs saving)')),
      dragOnText: document.elementFromPoint(start.left + start.width / 2, start.top + start.height / 2) === title,
    };
  });

test('a long title stays on one line and always shows " (needs saving)"', async () => {
  const workspace = '/home/someone/Documents/time tracking/a rather long workspace folder';
  const app = await openPeriodIn(browser, [entry(0, 'Review', 2, 'Dev', '2024-03-05T14:07:00Z')], {
    commands: { workspace_location: { reply: workspace } },
  });
  const { page } = app;
  await until(page, () => document.querySelector('.titlebar-title').textContent.startsWith('Tembra - '));
  assert.deepEqual(await titleLayout(page), { height: 32, startShown: true, noteShown: false, dragOnText: true });
  await typeInto(rows(page).first().locator('input.task'), 'edited');
  await until(page, () => document.querySelector('.titlebar-title').textContent.endsWith('(needs saving)'));
  assert.equal(await page.locator('.titlebar-title').textContent(), `Tembra - ${workspace}  (needs saving)`);
  assert.deepEqual(await titleLayout(page), { height: 32, startShown: true, noteShown: true, dragOnText: true });
  // The native title keeps the whole text.
  assert.equal((await app.windowOps()).at(-1).arg, `Tembra - ${workspace}  (needs saving)`);
  await app.close();
});

test('a workspace path holding a line feed shows on one line, cut with an ellipsis where too long', async () => {
  const cases = [
    { workspace: '/w/first\nsecond', after: 'second', cut: false },
    { workspace: '/home/someone/Documents/time tracking\na rather long workspace folder for the title', after: null, cut: true },
  ];
  for (const c of cases) {
    const app = await openPage(browser, { commands: { workspace_location: { reply: c.workspace } } });
    const { page } = app;
    await until(page, () => document.querySelector('.titlebar-title').textContent.startsWith('Tembra - '));
    const layout = await page.evaluate((after) => {
      const title = document.querySelector('.titlebar-title');
      const text = title.querySelector('.titlebar-title-text');
      const box = title.getBoundingClientRect();
      const bar = document.querySelector('.titlebar').getBoundingClientRect();
      const node = text.firstChild;
      const range = document.createRange();
      const at = after === null ? -1 : node.data.indexOf(after);
      if (at >= 0) {
        range.setStart(node, at);
        range.setEnd(node, at + after.length);
      }
      const rects = at >= 0 ? [...range.getClientRects()] : [];
      return {
        textHeight: text.getBoundingClientRect().height,
        afterShown: at >= 0 && rects.every((r) => r.left >= box.left && r.right <= box.right && r.top >= bar.top && r.bottom <= bar.bottom),
        cut: text.scrollWidth > text.clientWidth,
      };
    }, c.after);
    assert.deepEqual(layout, { textHeight: 32, afterShown: c.after !== null, cut: c.cut }, JSON.stringify(c.workspace));
    // The native title keeps the text as it is.
    assert.equal((await app.windowOps()).at(-1).arg, `Tembra - ${c.workspace} `);
    await app.close();
  }
});

// The title bar with a period of the given name active and an unsaved edit: where its parts are
// drawn, and what a press at the note and at the close button reaches.
const barWithPeriod = async (name) => {
  const app = await openPeriodIn(browser, [entry(0, 'Review', 2, 'Dev', '2024-03-05T14:07:00Z')], {
    periods: [name],
    active: [name],
  });
  await typeInto(rows(app.page).first().locator('input.task'), 'edited');
  await until(app.page, () => document.querySelector('.titlebar-title').textContent.endsWith('(needs saving)'));
  return app;
};
const barLayout = (page) =>
  page.evaluate(() => {
    const row = document.querySelector('.titlebar-row');
    const band = document.querySelector('.titlebar-title').getBoundingClientRect();
    // The right end of what the row draws: its own box, and its images as far as their boxes
    // do not clip them.
    const drawnRight = Math.max(
      row.getBoundingClientRect().right,
      ...[...row.querySelectorAll('img')].map((img) => {
        const right = img.getBoundingClientRect().right;
        const parent = img.parentElement;
        return getComputedStyle(parent).overflowX === 'visible' ? right : Math.min(right, parent.getBoundingClientRect().right);
      }),
    );
    const reaches = (element) => {
      const r = element.getBoundingClientRect();
      const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      return r.right <= innerWidth && element.contains(hit);
    };
    const note = document.querySelector('.titlebar-title-note').getBoundingClientRect();
    const atNote = document.elementFromPoint(note.left + note.width / 2, note.top + note.height / 2);
    return {
      rowClearOfBand: drawnRight <= band.left,
      noteInBand: note.width > 0 && note.left >= band.left && note.right <= band.right,
      noteOnTop: atNote === document.querySelector('.titlebar-title'),
      close: reaches(document.getElementById('titlebar-close')),
      select: reaches(row.querySelector('select')),
    };
  });

test('a period name of any length leaves the title band and the window buttons in view', async () => {
  // The longest name a period file allows is 251 bytes.
  for (const name of ['A', '2024-07_a.b', 'W'.repeat(251), 'é'.repeat(125) + 'a']) {
    const app = await barWithPeriod(name);
    const { page } = app;
    assert.equal(await page.locator('.titlebar-row select').inputValue(), name);
    assert.deepEqual(
      await barLayout(page),
      { rowClearOfBand: true, noteInBand: true, noteOnTop: true, close: true, select: true },
      name.slice(0, 12),
    );
    // Open, the add controls are drawn over the band, and the window buttons stay in reach.
    await page.click('#titlebar-add-period');
    await until(page, () => document.querySelector('input.titlebar-input').style.opacity === '1');
    assert.equal((await barLayout(page)).close, true, name.slice(0, 12));
    await app.close();
  }
});

test('the kit style sheet is the only one with its id and stands before the linked sheets', async () => {
  const app = await openPage(browser);
  const head = await app.page.evaluate(() => ({
    count: document.querySelectorAll('#style-toolbar').length,
    // Other components put their own style elements at the head's front later.
    firstSheet: [...document.head.children].find((e) => e.matches('style:not(#style-scroll-container), link[rel=stylesheet]')).id,
    before: [...document.head.querySelectorAll('link[rel=stylesheet]')].every(
      (link) => document.getElementById('style-toolbar').compareDocumentPosition(link) & Node.DOCUMENT_POSITION_FOLLOWING,
    ),
    rules: [...document.getElementById('style-toolbar').sheet.cssRules].map((r) => r.selectorText),
  }));
  assert.equal(head.count, 1);
  assert.equal(head.firstSheet, 'style-toolbar');
  assert.ok(head.before);
  assert.deepEqual(head.rules.slice(0, 4), ['.menubar-option', '.menubar-option:hover', '.menubar-menu', '.titlebar-light-invert']);
  assert.equal(head.rules.at(-1), '.titlebar-button-close:hover');
  await app.close();
});

// The drop-downs attached to the body, each as its options' texts.
const openMenus = (page) =>
  page.evaluate(() =>
    [...document.querySelectorAll('body > .menubar-menu')].map((menu) =>
      [...menu.querySelectorAll(':scope > .menubar-option')].map((o) => o.textContent),
    ),
  );
const topOption = (page, name) => page.locator('.titlebar .menubar-option', { hasText: name }).first();
const menuOption = (page, name) => page.locator('body > .menubar-menu > .menubar-option', { hasText: name }).first();

test('a drop-down opens under its option while the option or the drop-down is hovered', async () => {
  const app = await fixture();
  const { page } = app;
  assert.deepEqual(await openMenus(page), []);

  await topOption(page, 'Outer').hover();
  assert.deepEqual(await openMenus(page), [['One' + 'Ctrl+1', 'Inner', 'Empty']]);
  const option = await topOption(page, 'Outer').boundingBox();
  const menu = await page.evaluate(() => {
    const m = document.querySelector('body > .menubar-menu');
    return { left: m.style.left, top: m.style.top, last: document.body.lastElementChild === m };
  });
  assert.deepEqual(menu, { left: `${option.x}px`, top: `${option.y + option.height}px`, last: true });

  // Into the drop-down and onto a nested menu: the inner drop-down opens below its option.
  await menuOption(page, 'One').hover();
  assert.equal((await openMenus(page)).length, 1);
  await menuOption(page, 'Inner').hover();
  assert.deepEqual(await openMenus(page), [['One' + 'Ctrl+1', 'Inner', 'Empty'], ['Deep']]);
  const inner = await menuOption(page, 'Inner').boundingBox();
  await page.waitForFunction(
    (css) => document.querySelectorAll('body > .menubar-menu')[1].style.cssText === css,
    `left: ${inner.x}px; top: ${inner.y + inner.height}px;`,
  );
  const outerMenu = await page.evaluateHandle(() => document.querySelector('body > .menubar-menu'));

  // Away from everything: all drop-downs go; hovering again brings back the same element.
  await page.mouse.move(450, 400);
  assert.deepEqual(await openMenus(page), []);
  await topOption(page, 'Outer').hover();
  assert.ok(await page.evaluate((m) => document.querySelector('body > .menubar-menu') === m, outerMenu));
  await app.close();
});

test('moving from one menu to another swaps their drop-downs; an empty menu opens an empty box', async () => {
  const app = await fixture();
  const { page } = app;
  await topOption(page, 'Outer').hover();
  await topOption(page, 'Second').hover();
  assert.deepEqual(await openMenus(page), [['Two']]);
  await topOption(page, 'Outer').hover();
  await menuOption(page, 'Empty').hover();
  const menus = await openMenus(page);
  assert.deepEqual(menus, [['One' + 'Ctrl+1', 'Inner', 'Empty'], []]);
  await app.close();
});

test('an action runs once per click and leaves its drop-down open; key labels fill the second div', async () => {
  const app = await fixture();
  const { page } = app;
  await topOption(page, 'Top').click();
  await topOption(page, 'Top').click();
  await topOption(page, 'Outer').hover();
  await menuOption(page, 'One').click();
  const result = await page.evaluate(() => ({
    clicks: window.fixtureClicks,
    open: !!document.querySelector('body > .menubar-menu'),
    one: [...document.querySelector('body > .menubar-menu > .menubar-option').children].map((d) => d.outerHTML),
    top: [...[...document.querySelectorAll('.titlebar .menubar-option')].at(-1).children].map((d) => d.outerHTML),
    contributedAfterEntries: document.querySelector('.titlebar-buttons').lastElementChild.className,
  }));
  assert.deepEqual(result, {
    clicks: { Top: 2, One: 1 },
    open: true,
    one: ['<div>One</div>', '<div>Ctrl+1</div>'],
    top: ['<div>Top</div>', '<div></div>'],
    contributedAfterEntries: 'contributed',
  });
  await app.close();
});

test('an open drop-down follows its option when the window is resized', async () => {
  const app = await fixture();
  const { page } = app;
  await topOption(page, 'Second').hover();
  const before = await topOption(page, 'Second').boundingBox();
  // A small shift of the bar's content that leaves the pointer over the option; only the
  // window's resize tells the observer.
  await page.evaluate(() => {
    document.querySelector('.titlebar').style.paddingLeft = '6px';
  });
  await page.setViewportSize({ width: 880, height: 600 });
  const after = await topOption(page, 'Second').boundingBox();
  assert.notEqual(after.x, before.x);
  await page.waitForFunction((x) => document.querySelector('body > .menubar-menu')?.style.left === `${x}px`, after.x);
  await app.close();
});

test('the title sends one request per distinct text, in order, also in a refusing window', async () => {
  for (const label of ['main', 'about']) {
    const app = await fixture({ label });
    const { page } = app;
    for (const text of ['first', 'second', 'second', '', 'first']) {
      await page.evaluate((t) => window.fixture.setTitle(t), text);
    }
    await page.waitForFunction(() => window.__tembraFake.windowOps.length >= 4);
    assert.deepEqual(await app.windowOps(), [
      { op: 'set_title', arg: 'first' },
      { op: 'set_title', arg: 'second' },
      { op: 'set_title', arg: '' },
      { op: 'set_title', arg: 'first' },
    ]);
    assert.equal(await page.locator('.titlebar-title').textContent(), 'first');
    assert.deepEqual(app.errors, []);
    assert.deepEqual(app.console.filter((m) => m.type === 'error'), []);
    await app.close();
  }
});

test('the window buttons ask for minimize, toggle maximize and close; refusals show nothing', async () => {
  for (const label of ['main', 'about']) {
    const app = await openPage(browser, { label });
    const { page } = app;
    for (const id of ['minimize', 'maximize', 'close']) {
      await page.click(`#titlebar-${id}`);
    }
    const ops = (await app.windowOps()).filter((o) => o.op !== 'set_title');
    assert.deepEqual(ops, [{ op: 'minimize' }, { op: 'toggle_maximize' }, { op: 'close' }]);
    assert.deepEqual(app.console.filter((m) => m.type === 'error'), []);
    await app.close();
  }
});
