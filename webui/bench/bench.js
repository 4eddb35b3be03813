// Benchmark of the webui layer in headless Chromium: time to mount a keyed list of 2,000 rows of
// four inputs, then the time of one row's value change. Not a test: it prints the figures.
//   TEMBRA_WEB_BUILD=build/web node webui/bench/bench.js
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { brotliCompressSync, constants } from "node:zlib";
import { openPage, pagesFolder } from "../tests/browser/harness.js";

const rows = Number(process.env.ROWS || 2000);
const updates = Number(process.env.UPDATES || 50);
async function run(dateType) {
  const { page, close } = await openPage("bench_page");
  try {
    return await measure(page, dateType);
  } finally {
    await close();
  }
}

function measure(page, dateType) {
  return page.evaluate(({ rows, updates, dateType }) => {
    const layout = () => document.body.offsetHeight;
    Module.mount_table(dateType);
    layout();
    let start = performance.now();
    Module.set_rows(rows);
    const mountScript = performance.now() - start;
    layout();
    const mountTotal = performance.now() - start;
    const inputs = document.querySelectorAll("input").length;

    // The same rows built by hand in plain JavaScript, as the yardstick for this machine.
    start = performance.now();
    const fragment = document.createDocumentFragment();
    for (let i = 0; i < rows; i++) {
      const row = document.createElement("div");
      row.setAttribute("class", "entries-row");
      for (const [name, type, value] of [["date", dateType, "2024-03-05T14:07"], ["spent", "number", "3"],
                                         ["task", "text", "task"], ["bin", "text", "bin"]]) {
        const input = document.createElement("input");
        input.setAttribute("class", name);
        input.setAttribute("type", type);
        input.value = value;
        input.addEventListener("input", () => {});
        row.appendChild(input);
      }
      fragment.appendChild(row);
    }
    const plain = document.createElement("div");
    plain.appendChild(fragment);
    document.body.appendChild(plain);
    const plainScript = performance.now() - start;
    plain.remove();
    layout();

    const times = [];
    for (let i = 0; i < updates; ++i) {
      start = performance.now();
      Module.change_row((i * 37) % rows, `changed ${i}`);
      layout();
      times.push(performance.now() - start);
    }
    times.sort((a, b) => a - b);
    const check = document.querySelectorAll("input.task")[(updates - 1) * 37 % rows].value;
    return {
      mountScript, mountTotal, inputs, check, plainScript,
      updateMedian: times[Math.floor(times.length / 2)], updateMax: times[times.length - 1],
    };
  }, { rows, updates, dateType });
}

const ms = (v) => `${v.toFixed(1)} ms`;
for (const dateType of ["text", "datetime-local"]) {
  const figures = await run(dateType);
  console.log(`date input type ${dateType}: ${rows} rows (${figures.inputs} inputs), last changed value: ${figures.check}`);
  console.log(`  mount: ${ms(figures.mountScript)} script, ${ms(figures.mountTotal)} with layout (plain JavaScript building the same rows: ${ms(figures.plainScript)} script)`);
  console.log(`  one row change (${updates} runs, with layout): median ${ms(figures.updateMedian)}, max ${ms(figures.updateMax)}`);
}

// Module sizes after brotli (quality 11): the pages here and, when built, the application's page.
const brotli = (files) => files.reduce((sum, file) => sum + brotliCompressSync(readFileSync(file), {
  params: { [constants.BROTLI_PARAM_QUALITY]: 11 },
}).length, 0);
const modules = {
  "benchmark page": ["bench_page.mjs", "bench_page.wasm"].map((f) => join(pagesFolder(), f)),
  "test page (with JSON)": ["test_page.mjs", "test_page.wasm"].map((f) => join(pagesFolder(), f)),
  "application page": ["tembra-ui.js", "tembra-ui_bg.wasm"].map((f) => join(process.env.TEMBRA_WEB_BUILD, "dist", f)),
};
for (const [name, files] of Object.entries(modules)) {
  if (files.every(existsSync)) console.log(`${name}: ${(brotli(files) / 1024).toFixed(1)} KiB after brotli`);
}
