// Benchmark (not a test) of the command path in headless Chromium: read_hours from the page's call
// to the decoded entries (ui/bench/read_hours_page.cpp), through the shell's own host script. The
// native side is a stand-in that answers at once with the reply text the back end would send, so
// the figures hold the page's and the host script's share; app/bench/read_hours_page_bench.cpp
// runs the same page in the shell's WebKitGTK window with the real back end.
// Run after a web build: node ui/bench/read_hours.bench.js [runs]
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser } from '../tests/page/harness.js';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const pages = path.join(process.env.TEMBRA_WEB_BUILD || path.join(repo, 'build/web'), 'bench');
const runs = Number(process.argv[2] ?? 10);
const sizes = [2000, 65536];

// The shell's page script, as the shell adds it to every page of the window "main".
const source = await readFile(path.join(repo, 'shell/src/host_script.cpp'), 'utf8');
const hostScript = /R"js\(([\s\S]*?)\)js"/.exec(source)[1].replace('__LABEL__', '"main"');

// Runs in the page before its scripts: a stand-in for WebKit's message channel that answers
// read_hours with the text the back end writes for a period of that many entries.
function installChannel(sizes) {
  const pad = (n) => String(n).padStart(2, '0');
  const date = (ms) => {
    const d = new Date(ms);
    return `${d.getUTCFullYear()}-${pad(d.getUTCMonth() + 1)}-${pad(d.getUTCDate())}T${pad(d.getUTCHours())}:${pad(d.getUTCMinutes())}:${pad(d.getUTCSeconds())}Z`;
  };
  const replies = {};
  for (const size of sizes) {
    const entries = Array.from({ length: size }, (_, i) => ({
      index: i % 65536,
      label: `Task number ${i}`,
      spent: 1 + (i % 8),
      bin: `Bin ${i % 12}`,
      date: date(Date.UTC(2024, 0, 1) + i * 3600e3),
    }));
    replies[`p${size}`] = JSON.stringify(entries);
  }
  window.webkit = {
    messageHandlers: {
      tembraHost: {
        postMessage(message) {
          const text = typeof message === 'string' ? message : message.args;
          const period = /"name":"(p\d+)"/.exec(text)[1];
          return Promise.resolve(replies[period]);
        },
      },
    },
  };
}

const server = createServer(async (request, response) => {
  const name = new URL(request.url, 'http://x').pathname.slice(1);
  try {
    const body = await readFile(path.join(pages, path.basename(name)));
    const type = name.endsWith('.wasm') ? 'application/wasm' : name.endsWith('.js') ? 'text/javascript' : 'text/html';
    response.writeHead(200, { 'Content-Type': type }).end(body);
  } catch {
    response.writeHead(404).end();
  }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));

const stats = (samples) => {
  const sorted = [...samples].sort((a, b) => a - b);
  const mean = samples.reduce((a, b) => a + b, 0) / samples.length;
  return `median ${sorted[sorted.length >> 1].toFixed(1)} ms, mean ${mean.toFixed(1)} ms, min ${sorted[0].toFixed(1)} ms, max ${sorted.at(-1).toFixed(1)} ms`;
};

const browser = await launchBrowser();
try {
  const page = await browser.newPage();
  await page.addInitScript(installChannel, sizes);
  await page.addInitScript(hostScript);
  await page.goto(`http://127.0.0.1:${server.address().port}/read_hours_page.html`);
  await page.waitForFunction(() => window.readHoursTimed);
  for (const size of sizes) {
    const samples = await page.evaluate(
      async ([period, size, runs]) => {
        await window.readHoursTimed(period);
        const samples = [];
        for (let i = 0; i < runs; i++) {
          const { ms, count } = await window.readHoursTimed(period);
          if (count !== size) throw new Error(`read_hours of ${period} decoded ${count} entries`);
          samples.push(ms);
        }
        return samples;
      },
      [`p${size}`, size, runs],
    );
    console.log(`read_hours, ${String(size).padStart(6)} entries, page call to decoded reply (${runs} runs): ${stats(samples)}`);
  }
} finally {
  await browser.close();
  server.close();
}
