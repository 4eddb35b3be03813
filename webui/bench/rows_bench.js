// The rows benchmark, run inside the page so that it runs the same in every engine: the module's
// keyed list and the plain-JavaScript rows take turns, in one document, on the same operations.
// Figures are script time (the operation's own call, DOM updates included, layout not), then the
// same with the layout it causes; swap, change and remove are per operation, from many runs of
// hundreds in a row. Each step runs on both sides back to back (the small ones in turns of one run
// each) and the ratio is the median of the ratios of pairs of rounds: this machine's speed drifts
// over seconds, and two medians taken apart would compare different speeds. Prints through
// report(); ends with report('done').
import { plainRows } from './plain_rows.js';

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

// Rows as plain_rows.js takes them; the module makes the same ones from (count, firstId).
const items = (count, firstId) => Array.from({ length: count }, (_, i) => {
  const id = firstId + i;
  return { id, date: '2024-03-05T14:07', spent: String(id % 8 + 1), label: `task ${id}`, bin: `bin ${id % 7}` };
});

export async function runRowsBench(Module, { rows, rounds, dateType, report }) {
  const host = document.getElementById('bench');
  Module.mount_table(dateType, host);
  const plain = plainRows(host, dateType);
  const layout = () => host.offsetHeight;
  const swapA = 1;
  const swapB = rows - 2;
  // The small operations run many times, and their figures are per operation: WebKit's timer
  // counts whole milliseconds, so a side's runs in a round must add up to tens of them. Removals
  // are bounded by the rows; swaps (an even number per run, so the rows end as they began) and
  // changes are not. The changes pass over half the rows in turn, with a label of their own per
  // pass so every one writes.
  const removals = Math.min(400, rows >> 2);
  const swaps = 4000;
  const changes = 4000;
  const changed = rows >> 1;
  const label = (r, i) => `changed ${r}.${Math.floor(i / changed) % 2}`;
  const perOp = { mount: 1, replace: 1, swap: swaps, change: changes, remove: removals };
  const ops = {
    tembra: {
      mount: (r) => Module.set_rows(rows, r * 2 * rows),
      replace: (r) => Module.set_rows(rows, (r * 2 + 1) * rows),
      swap: (r, i) => Module.swap_rows(swapA + i % 2, swapB - i % 2),
      change: (r, i) => Module.change_row((rows >> 2) + i % changed, label(r, i)),
      remove: () => Module.remove_row(rows >> 1),
      clear: () => Module.set_rows(0, 0),
    },
    plain: {
      mount: (r) => plain.setRows(items(rows, r * 2 * rows)),
      replace: (r) => plain.setRows(items(rows, (r * 2 + 1) * rows)),
      swap: (r, i) => plain.swap(swapA + i % 2, swapB - i % 2),
      change: (r, i) => plain.change((rows >> 2) + i % changed, label(r, i)),
      remove: () => plain.remove(rows >> 1),
      clear: () => plain.setRows([]),
    },
  };
  const steps = ['mount', 'replace', 'swap', 'change', 'remove'];
  const times = {};
  for (const name of Object.keys(ops)) {
    times[name] = {};
    for (const step of steps) times[name][step] = { script: [], total: [] };
  }
  const pause = () => new Promise((resolve) => setTimeout(resolve, 20));
  // Script time and time with layout of one run: op(round, i) for i from `from` up to `to`. The
  // loop's values come in as arguments, not in a closure made after the await: WebKitGTK 2.50.6
  // gave such a closure an earlier iteration's binding of the round in most rounds (round 7's
  // replace all built round 0's rows), and when the two sides got different rounds their rows
  // differed.
  const timed = (op, round, from, to) => {
    const start = performance.now();
    for (let i = from; i < to; i++) op(round, i);
    const script = performance.now() - start;
    layout();
    return { script, total: performance.now() - start };
  };
  // The small operations take turns in chunks (an even number of swaps each), so that both sides
  // meet the same machine speed, which drifts even within a round.
  const chunks = 8;
  // Round 0 is not counted: both sides' code runs cold in it (in Chromium our mount then took
  // 1.6-1.85 times plain's, and about 1.0 in later rounds). The application benchmark times the
  // cold first paint in the users' engine.
  for (let round = 0; round <= rounds; round++) {
    // Alternate which goes first, so neither always meets the other's garbage.
    const order = round % 2 ? ['plain', 'tembra'] : ['tembra', 'plain'];
    for (const step of steps) {
      const count = perOp[step];
      const sums = {};
      for (const name of order) sums[name] = { script: 0, total: 0 };
      const runs = Math.min(chunks, count);
      for (let chunk = 0; chunk < runs; chunk++) {
        const from = Math.floor(chunk * count / runs);
        const to = Math.floor((chunk + 1) * count / runs);
        for (const name of chunk % 2 ? [...order].reverse() : order) {
          await pause();
          const run = timed(ops[name][step], round, from, to);
          sums[name].script += run.script;
          sums[name].total += run.total;
        }
      }
      if (round === 0) continue;
      for (const name of order) {
        times[name][step].script.push(sums[name].script / count);
        times[name][step].total.push(sums[name].total / count);
      }
    }
    checkSame(host, rows - removals);
    for (const name of order) ops[name].clear();
    layout();
  }
  report(`${rows} rows of four inputs (date input ${dateType}), ${rounds} rounds after one not counted, median ms; ratio: median of the pairs of rounds' ratios`);
  report(`${'operation'.padEnd(10)}${'tembra'.padStart(9)}${'plain'.padStart(9)}${'ratio'.padStart(7)}` +
         `   with layout:${'tembra'.padStart(9)}${'plain'.padStart(9)}${'ratio'.padStart(7)}`);
  const ms = (v) => (v < 10 ? v.toFixed(4) : v.toFixed(1)).padStart(9);
  for (const step of steps) {
    const tembra = times.tembra[step];
    const yardstick = times.plain[step];
    // Both medians, then the median of the pairs' ratios.
    const columns = (kind) => ms(median(tembra[kind])) + ms(median(yardstick[kind])) +
      median(pairRatios(tembra[kind], yardstick[kind])).toFixed(2).padStart(7);
    report(`${step.padEnd(10)}${columns('script')}               ${columns('total')}`);
  }
}

// The ratios of the sums of two rounds in turn, one of either order: whichever side runs second
// in a round meets the other's garbage, and a mount or replace all, one run per round, would
// otherwise be judged by the order of its round (Chromium's replace all came out at 1.1-1.6 with
// this side first, 0.9-1.25 with plain first). A last round without its pair counts alone.
function pairRatios(ours, theirs) {
  const pair = (values, r) => values[r] + (values[r + 1] ?? 0);
  const ratios = [];
  for (let r = 0; r < ours.length; r += 2) ratios.push(pair(ours, r) / pair(theirs, r));
  return ratios;
}

// Both containers must hold the same rows after the same operations, or the figures compare
// different work.
function checkSame(host, count) {
  const describe = (id) => [...host.querySelectorAll(`#${id} .entries-row`)].map((row) =>
    [...row.querySelectorAll('input')].map((input) => `${input.className}:${input.type}:${input.value}`).join(' '));
  const a = describe('tembra-rows');
  const b = describe('plain-rows');
  const at = a.findIndex((row, i) => row !== b[i]);
  if (a.length !== count || b.length !== count || at >= 0) {
    throw new Error(`the two sets of rows differ (${a.length} and ${b.length} rows; at ${at}: ${a[at]} | ${b[at]})`);
  }
}
