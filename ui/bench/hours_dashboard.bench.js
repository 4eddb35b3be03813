// Benchmark (not a test) of the hours dashboard with a period of 2,000 entries, in headless
// Chromium with the fake shell of the page tests:
//   - show: from the read_hours reply to the rows and the summary on the page (laid out);
//   - keystroke: one input in a row's spent input, the summary following (laid out).
// Run after a web build: node ui/bench/hours_dashboard.bench.js [entries] [keystrokes]
// (TEMBRA_DIST as for the page tests). Targets: show under 200 ms, keystroke under 8 ms.
import { launchBrowser, openPage } from '../tests/page/harness.js';

const count = Number(process.argv[2] ?? 2000);
const keystrokes = Number(process.argv[3] ?? 200);
const runs = 5;

const entries = Array.from({ length: count }, (_, i) => ({
  index: i,
  label: `Task number ${i}`,
  spent: 1 + (i % 8),
  bin: `Bin ${i % 12}`,
  date: new Date(Date.UTC(2024, 0, 1) + i * 3600e3).toISOString(),
}));

const stats = (samples) => {
  const sorted = [...samples].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  const mean = samples.reduce((a, b) => a + b, 0) / samples.length;
  return `median ${at(0.5).toFixed(2)} ms, mean ${mean.toFixed(2)} ms, p95 ${at(0.95).toFixed(2)} ms, max ${sorted.at(-1).toFixed(2)} ms`;
};

const browser = await launchBrowser();
const show = [];
const typed = [];
try {
  for (let run = 0; run < runs; run++) {
    const app = await openPage(browser, {
      commands: {
        workspace_location: { reply: '/w' },
        list_periods: { reply: [{ name: 'big' }] },
        active_period: { reply: [{ name: 'big' }] },
        read_hours: [{ reply: [] }, { hold: true }],
      },
    });
    const { page } = app;
    await page.waitForFunction(() => window.__tembraFake.held.some((h) => h.command === 'read_hours'));
    show.push(
      await page.evaluate(async ([reply, n]) => {
        const held = window.__tembraFake.held;
        const [call] = held.splice(held.findIndex((h) => h.command === 'read_hours'), 1);
        const text = JSON.stringify(reply);
        const start = performance.now();
        call.resolveText(text);
        // The page's work runs in the reply's promise callbacks, before the next macrotask.
        for (;;) {
          await new Promise((r) => setTimeout(r, 0));
          const rows = document.querySelectorAll('.entries-row:not(.title-row):not(.draft-row)').length;
          if (rows === n && document.querySelector('.dashboard-summary h3')) break;
        }
        document.body.getBoundingClientRect();
        return performance.now() - start;
      }, [entries, count]),
    );
    if (run === 0) {
      typed.push(
        ...(await page.evaluate(async ([n, rows]) => {
          const input = document.querySelectorAll('.entries-row:not(.title-row):not(.draft-row) input.spent')[rows >> 1];
          const total = document.querySelector('.dashboard-summary .hours-summary:last-of-type b');
          input.focus();
          const samples = [];
          for (let i = 0; i < n; i++) {
            const before = total.textContent;
            const start = performance.now();
            input.dispatchEvent(new KeyboardEvent('keydown', { code: 'Digit1', key: '1', bubbles: true }));
            input.value = String(10 + (i % 2));
            input.dispatchEvent(new Event('input', { bubbles: true }));
            input.dispatchEvent(new KeyboardEvent('keyup', { code: 'Digit1', key: '1', bubbles: true }));
            document.body.getBoundingClientRect();
            samples.push(performance.now() - start);
            if (total.textContent === before) throw new Error('the total did not follow the keystroke');
            await new Promise((r) => setTimeout(r, 0));
          }
          return samples;
        }, [keystrokes, count])),
      );
    }
    await app.close();
  }
} finally {
  await browser.close();
}
console.log(`hours dashboard, ${count} entries`);
console.log(`  read_hours reply to rows and summary shown (${runs} runs): ${stats(show)}`);
console.log(`  keystroke in a row's spent input (${keystrokes}): ${stats(typed)}`);
