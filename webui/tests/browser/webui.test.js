// The DOM half of webui in headless Chromium: keyed lists, conditional views, shortcuts,
// observers, script-value conversion and promise callbacks.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { openPage } from "./harness.js";

let session;
let page;
const state = () => page.evaluate(() => Module.state());

before(async () => {
  session = await openPage("test_page");
  page = session.page;
});
after(async () => session && session.close());

// Each list, by its element and how it is set: items as values, cells kept for surviving keys (so
// most of a change is settled by cell), and new cells for every key (settled by key alone).
const keyedLists = [
  { name: "values", id: "list", setter: "set_list", extra: [] },
  { name: "cells", id: "cells", setter: "set_cells", extra: [false] },
  { name: "fresh cells", id: "cells", setter: "set_cells", extra: [true] },
];

for (const list of keyedLists) {
  test(`keyed list keeps the elements of surviving keys while reordering (${list.name})`, async () => {
    const set = (order) =>
      page.evaluate(([setter, o, extra]) => Module[setter](o, ...extra), [list.setter, order, list.extra]);
    const rows = () => page.$$eval(`#${list.id} li`, (items) => items.map((li) => li.textContent));
    const mark = () => page.evaluate((id) => { window.marked = [...document.querySelectorAll(`#${id} li`)]; }, list.id);
    // For each row, whether it is the element that had its key when marked.
    const kept = () => page.evaluate((id) =>
      [...document.querySelectorAll(`#${id} li`)].map((li) =>
        window.marked.find((m) => m.dataset.key === li.dataset.key) === li), list.id);

    await set(["a", "b", "c", "d", "e"]);
    assert.deepEqual(await rows(), ["a", "b", "c", "d", "e"]);
    const builds = (await state()).rowBuilds;

    const orders = [
      ["e", "d", "c", "b", "a"],  // reversed
      ["e", "b", "c", "d", "a"],  // the ends swapped
      ["e", "c", "b", "d", "a"],  // two in the middle swapped
      ["a", "c", "e"],            // removals
      ["x", "a", "y", "c", "e"],  // insertions at the front and in the middle
      ["c", "x", "e", "a", "y"],  // shuffle
      ["c", "x", "e", "a", "y"],  // unchanged
      ["c", "z", "e", "a", "w"],  // two replaced, the length kept
      [],
      ["a", "b"],
    ];
    let previous = ["a", "b", "c", "d", "e"];
    for (const order of orders) {
      await mark();
      await set(order);
      assert.deepEqual(await rows(), order);
      // Rows of surviving keys are the elements they were; the others are new.
      assert.deepEqual(await kept(), order.map((key) => previous.includes(key)), `after ${order}`);
      previous = order;
    }
    // Only new keys are rendered: x and y, z and w, then a and b again after the list was emptied.
    assert.equal((await state()).rowBuilds, builds + 6);
  });
}

test("a list of cells asks the keys of those cells only that are new to their place", async () => {
  const asks = async (order) => {
    const before = (await state()).keyAsks;
    await page.evaluate((o) => Module.set_cells(o, false), order);
    return (await state()).keyAsks - before;
  };
  await asks([]);
  assert.equal(await asks(["a", "b", "c", "d", "e"]), 5);
  assert.equal(await asks(["e", "b", "c", "d", "a"]), 0);  // the ends swapped
  assert.equal(await asks(["e", "b", "d", "a"]), 0);       // one removed
  assert.equal(await asks(["e", "b", "x", "d", "a"]), 1);  // one added
});

test("rows copied from a template come out as rows built one by one", async () => {
  // What each row must be, as the module would build it operation by operation.
  const expected = (item) =>
    `<div data-key="${item.key}" class="item${item.on ? " on" : ""}" style="color: ${item.on ? "red" : "blue"};">` +
    `<span>${item.label}</span><input title="label" value="${item.label}">${item.key === "odd" ? "<b>odd</b>" : ""}</div>`;
  // A surviving key keeps its row as first built, so an item's content follows from its key.
  const rows = (keys) => keys.map((key) => {
    const code = key.charCodeAt(0);
    return { key, label: `label ${key} ${"é".repeat(code % 3)}`, on: code % 2 === 1 };
  });
  const orders = [
    ["a", "b", "c", "odd", "d", "e"],
    ["a", "x", "c", "d", "y", "odd"],
    ["odd", "e", "z"],
  ];
  for (const keys of orders) {
    const items = rows(keys);
    const { copied, byHand } = await page.evaluate((items) => {
      Module.set_rich(items);
      Module.set_rich_by_hand(items);
      return {
        copied: document.getElementById("rich").innerHTML,
        byHand: document.getElementById("rich-by-hand").innerHTML,
      };
    }, items);
    assert.equal(copied, items.map(expected).join(""));
    assert.equal(copied, byHand);
  }
  await page.evaluate(() => Module.set_rich_by_hand([]));
  // Listeners come with every row, each calling its own handler.
  await page.dispatchEvent('#rich [data-key="z"] input', "input");
  await page.dispatchEvent('#rich [data-key="e"] input', "input");
  assert.deepEqual((await state()).log.slice(-2), ["input z", "input e"]);
});

test("a list's rows are copies of its template, with only their holes set", async () => {
  const calls = await page.evaluate(() => {
    Module.set_rich([{ key: "first", label: "first", on: false }]);
    const counts = {};
    const originals = [
      [Node.prototype, "cloneNode"],
      [Document.prototype, "createElement"],
      [Document.prototype, "createTextNode"],
      [Element.prototype, "setAttribute"],
      [EventTarget.prototype, "addEventListener"],
    ].map(([prototype, name]) => {
      const original = prototype[name];
      prototype[name] = function (...args) {
        counts[name] = (counts[name] ?? 0) + 1;
        return original.apply(this, args);
      };
      return () => { prototype[name] = original; };
    });
    try {
      Module.set_rich(Array.from({ length: 50 }, (_, i) => ({ key: `r${i}`, label: `row ${i}`, on: i % 2 === 1 })));
    } finally {
      originals.forEach((restore) => restore());
    }
    Module.set_rich([]);
    return counts;
  });
  // Per row one copy, its key, class, style and value, and its listener; nothing made.
  assert.deepEqual(calls, { cloneNode: 50, setAttribute: 200, addEventListener: 50 });
});

// A page script may keep an element after the layer has dropped it; no event it fires may reach a
// handler, least of all one a later row took. Listeners of a dropped row on targets that stay in
// the document, the window here, must be taken off.
test("a removed row's element reaches no handler and its listeners elsewhere are gone", async () => {
  const log = await page.evaluate(async () => {
    Module.set_rich([{ key: "gone", label: "gone", on: false }]);
    window.kept = document.querySelector('#rich [data-key="gone"] input');
    Module.set_rich([]);
    // Let the removal settle before new rows take handlers.
    await new Promise((resolve) => setTimeout(resolve, 0));
    Module.set_rich(["n1", "n2", "n3"].map((key) => ({ key, label: key, on: false })));
    const before = Module.state().log.length;
    window.kept.dispatchEvent(new Event("input"));
    document.querySelector('#rich [data-key="n2"] input').dispatchEvent(new Event("input"));
    return Module.state().log.slice(before);
  });
  assert.deepEqual(log, ["input n2"]);

  const devtools = await page.context().newCDPSession(page);
  const listenersOf = async (expression) => {
    const { result } = await devtools.send("Runtime.evaluate", { expression });
    const { listeners } = await devtools.send("DOMDebugger.getEventListeners", { objectId: result.objectId });
    return listeners.map((listener) => listener.type);
  };
  assert.deepEqual(await listenersOf('document.querySelector(\'#rich [data-key="n2"] input\')'), ["input"]);

  const windowListeners = async () => (await listenersOf("window")).sort();
  const before = await windowListeners();
  await page.evaluate(() => Module.set_rich([{ key: "watched", label: "watched", on: false }]));
  assert.deepEqual(await windowListeners(), [...before, "resize", "scroll"].sort());
  await page.evaluate(() => Module.set_rich([]));
  assert.deepEqual(await windowListeners(), before);
  await devtools.detach();
});

// Thousands of different names and values, so that some name and value of one operation share a
// slot of the page-side string cache.
test("every attribute reaches its element, whatever the strings", async () => {
  const missing = await page.evaluate(() => {
    Module.many_attributes(20000);
    const element = document.getElementById("many");
    const wrong = [];
    for (let i = 0; i < 20000; i++) {
      if (element.getAttribute(`a${i}`) !== `${i * 7919}v`) wrong.push(i);
    }
    element.remove();
    return { wrong: wrong.slice(0, 5), count: element.attributes.length };
  });
  assert.deepEqual(missing, { wrong: [], count: 20001 });
});

test("conditional view rebuilds only when its condition's result changes", async () => {
  await page.evaluate(() => Module.set_number(0));
  const start = (await state()).branchBuilds;
  await page.evaluate(() => {
    Module.set_number(1);
    Module.set_number(2);
    Module.set_number(3);
  });
  assert.equal(await page.textContent("#positive"), "3");  // inner text follows without rebuild
  assert.equal((await state()).branchBuilds, start + 1);
  await page.evaluate(() => Module.set_number(-1));
  await page.evaluate(() => Module.set_number(-2));
  assert.equal(await page.$("#positive"), null);
  assert.equal(await page.textContent("#not-positive"), "none");
  assert.equal((await state()).branchBuilds, start + 2);
  assert.equal(await page.$$eval("#cond > span", (spans) => spans.length), 1);
});

test("shortcuts match held key codes, cancel the default and respect scope and target", async () => {
  await page.evaluate(() => {
    window.prevented = [];
    window.addEventListener("keydown", (e) => window.prevented.push(`${e.code}:${e.defaultPrevented}`));
  });
  const before = await state();
  await page.keyboard.down("ControlLeft");
  await page.keyboard.press("KeyS");
  await page.keyboard.up("ControlLeft");
  await page.keyboard.down("ControlRight");
  await page.keyboard.press("KeyS");
  await page.keyboard.up("ControlRight");
  await page.keyboard.press("KeyS");
  await page.keyboard.press("F2");  // bound in a scope that is not active
  let after = await state();
  assert.equal(after.saves, before.saves + 1);
  assert.ok(!after.log.includes("inactive scope"));
  const prevented = await page.evaluate(() => window.prevented);
  assert.deepEqual(prevented.filter((p) => p.startsWith("KeyS")), ["KeyS:true", "KeyS:false", "KeyS:false"]);

  // Element-bound: every element the reference received listens; others do not.
  await page.focus("#first");
  await page.keyboard.press("Enter");
  await page.focus("#second");
  await page.keyboard.down("ShiftLeft");
  await page.keyboard.press("Enter");
  await page.keyboard.up("ShiftLeft");
  await page.keyboard.press("NumpadEnter");
  await page.focus("#plain");
  await page.keyboard.press("Enter");
  after = await state();
  assert.equal(after.enters, before.enters + 2);
});

test("hover and bounding-box observers follow the element and the window", async () => {
  await page.setViewportSize({ width: 800, height: 600 });
  await page.waitForFunction(() => Module.state().box.width === 400);
  let s = await state();
  assert.equal(s.box.x, 240);
  assert.equal(s.box.y, 100);
  assert.equal(s.box.height, 40);
  assert.equal(s.hovered, false);

  await page.hover("#box");
  s = await state();
  assert.equal(s.hovered, true);
  assert.equal(await page.$eval("#box", (b) => b.classList.contains("hovered")), true);
  await page.mouse.move(1, 1);
  assert.equal((await state()).hovered, false);

  await page.setViewportSize({ width: 1000, height: 600 });
  await page.waitForFunction(() => Module.state().box.x === 300);
  assert.equal((await state()).box.width, 500);
});

test("promise callbacks run later and a fatal error in a handler stays inside it", async () => {
  await page.evaluate(async () => {
    Module.await_promise(Promise.resolve("fine"));
    Module.await_promise(Promise.reject("refused"));
    await new Promise((r) => setTimeout(r, 10));
  });
  const log = (await state()).log;
  assert.ok(log.includes("ok fine"));
  assert.ok(log.includes("error refused"));

  session.errors.length = 0;
  await page.click("#broken");
  await page.click("#broken");
  assert.equal((await state()).log.filter((l) => l === "clicked").length, 2);
  assert.deepEqual(session.errors, ["missing page context", "missing page context"]);
});

test("local tasks run after the operation that spawned them", async () => {
  const immediate = await page.evaluate(() => {
    Module.spawn_task();
    return Module.state().log.slice(-1);
  });
  assert.deepEqual(immediate, ["spawned"]);
  await page.evaluate(() => new Promise((r) => setTimeout(r, 0)));
  assert.deepEqual((await state()).log.slice(-2), ["spawned", "task"]);
});

test("SVG elements are made in the SVG namespace", async () => {
  const namespaces = await page.$$eval("#icon, #icon path", (nodes) => nodes.map((n) => n.namespaceURI));
  assert.deepEqual(namespaces, ["http://www.w3.org/2000/svg", "http://www.w3.org/2000/svg"]);
});
