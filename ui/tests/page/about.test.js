// The About page: the version line as the reply arrives, the links and the licence area.
import { before, after, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openPage, consoleMessage } from './harness.js';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser?.close());

const open = (commands) =>
  openPage(browser, {
    label: 'about',
    viewport: { width: 400, height: 500 },
    commands: { workspace_location: { reply: '' }, ...commands },
  });
const versionLine = (page) => page.evaluate(() => document.querySelector('.about-text').firstChild.data);

test('the version line reads "Fetching..." until the reply, then "Version: " and the text', async () => {
  const cases = [
    { answer: { reply: '0.4.0' }, line: 'Version: 0.4.0' },
    { answer: { reply: '' }, line: 'Version: ' },
    { answer: { reply: 42 }, line: 'Version: ' },
    { answer: { reply: null }, line: 'Version: ' },
    { answer: { reject: 'boom' }, line: 'Fetching...', logged: true },
  ];
  for (const c of cases) {
    const app = await open({ current_version: { hold: true } });
    const { page } = app;
    assert.equal(await versionLine(page), 'Fetching...');
    await app.settle('current_version', c.answer);
    if (c.logged) {
      await consoleMessage(app, 'unexpected exception boom');
    } else {
      await page.waitForFunction(() => !document.querySelector('.about-text').firstChild.data.startsWith('F'));
    }
    assert.equal(await versionLine(page), c.line, JSON.stringify(c.answer));
    // Asked once, without an argument object.
    const asked = (await app.commands()).filter((x) => x.command === 'current_version');
    assert.deepEqual(asked, [{ command: 'current_version', args: undefined }]);
    await app.close();
  }
});

test('the page: a draggable heading, the two links and three MIT licences', async () => {
  const app = await open({ current_version: { reply: '0.4.0' } });
  const view = await app.page.evaluate(() => {
    const main = document.querySelector('body > main');
    const after = [...main.children].slice(1); // the title bar comes first
    const links = [...document.querySelectorAll('.about-text a')];
    return {
      tags: after.map((e) => e.tagName + (e.className ? '.' + e.className : '')),
      heading: [after[0].textContent, after[0].hasAttribute('data-tembra-drag-region')],
      text: document.querySelector('.about-text').textContent,
      links: links.map((a) => [a.getAttribute('href'), a.getAttribute('target'), a.textContent]),
      licences: [...document.querySelectorAll('.scroll-container h4')].map((h) => h.textContent),
      bodies: [...document.querySelectorAll('.about-license-text')].map((p) => p.innerText),
    };
  });
  assert.deepEqual(view.tags, ['H2.about-header', 'P.about-text', 'H3', 'DIV.scroll-container']);
  assert.deepEqual(view.heading, ['About Tembra', true]);
  const [site, support] = view.links;
  assert.match(site[0], /^https:\/\/./);
  assert.deepEqual(site.slice(1), ['_blank', site[0].replace(/^https:\/\//, '')]);
  assert.match(support[0], /^mailto:[^@]+@[^@]+$/);
  assert.deepEqual(support.slice(1), [null, support[0].slice('mailto:'.length)]);
  assert.equal(view.text, `Version: 0.4.0Website: ${site[2]}Support: ${support[2]}`);
  assert.equal(view.licences.length, 3);
  for (const body of view.bodies) {
    const paragraphs = body.split(/\n\n/);
    assert.equal(paragraphs.length, 4, body);
    assert.equal(paragraphs[0], 'MIT License');
    assert.match(paragraphs[1], /^Copyright (\(c\)|©) \d{4}-\d{4} \S/);
    assert.match(paragraphs[2], /^Permission is hereby granted, free of charge,/);
    assert.match(paragraphs[3], /^The above copyright notice .* substantial portions of the Software\.$/);
    assert.doesNotMatch(body, /WITHOUT WARRANTY/);
  }
  await app.close();
});

test('the licence area never grows past 15em and scrolls inside, the rest stays in place', async () => {
  const app = await open({ current_version: { reply: '0.4.0' } });
  const { page } = app;
  const measure = () =>
    page.evaluate(() => {
      const area = document.querySelector('.scroll-container');
      const em = parseFloat(getComputedStyle(area).fontSize);
      const top = (selector) => document.querySelector(selector).getBoundingClientRect().top;
      // The inner height: the 1px top border sits outside the 15em.
      return {
        height: area.clientHeight,
        limit: 15 * em,
        content: area.scrollHeight,
        fixed: [top('.about-header'), top('.about-text'), top('.about-text a'), top('h3')],
      };
    });
  const before = await measure();
  assert.ok(before.height <= before.limit + 0.5, JSON.stringify(before));
  assert.ok(before.content > before.height, 'the licences are longer than the area');
  await page.locator('.scroll-container').hover();
  await page.mouse.wheel(0, 400);
  await page.waitForFunction(() => document.querySelector('.scroll-container').scrollTop > 0);
  const after = await measure();
  assert.deepEqual(after.fixed, before.fixed);
  assert.equal(after.height, before.height);
  await app.close();
});
