// The rows benchmark (rows_bench.js) in headless Chromium. Not a test: it prints the figures;
// scripts/bench-page.sh runs it beside the same page in WebKitGTK.
//   TEMBRA_WEB_BUILD=build/web node webui/bench/bench.js [rows] [rounds] [date input type]
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { basename, dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = dirname(fileURLToPath(import.meta.url));
const build = process.env.TEMBRA_WEB_BUILD;
if (!build) throw new Error("TEMBRA_WEB_BUILD is not set");
const [rows = "2000", rounds = "10", date = "datetime-local"] = process.argv.slice(2);
const types = { ".html": "text/html", ".js": "text/javascript", ".mjs": "text/javascript", ".wasm": "application/wasm" };

// This folder's pages and scripts, then the web build's compiled benchmark page.
const server = createServer((request, response) => {
  const name = basename(new URL(request.url, "http://127.0.0.1").pathname);
  const file = [join(here, name), join(build, "webui", name)].find(existsSync);
  if (!file) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { "Content-Type": types[name.slice(name.lastIndexOf("."))] || "application/octet-stream" });
  response.end(readFileSync(file));
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));

const profile = mkdtempSync(join(tmpdir(), "webui-bench-"));
const browser = await chromium.launchPersistentContext(profile, {
  executablePath: "/usr/bin/chromium",
  headless: true,
  args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync"],
});
try {
  const page = browser.pages()[0] || (await browser.newPage());
  await page.goto(`http://127.0.0.1:${server.address().port}/bench.html?rows=${rows}&rounds=${rounds}&date=${date}`);
  await page.waitForFunction(() => window.benchLines && window.benchLines.includes("done"), null, { timeout: 600000 });
  const lines = await page.evaluate(() => window.benchLines);
  console.log(`Chromium ${await page.evaluate(() => navigator.userAgent.match(/Chrome\/([\d.]+)/)?.[1])}`);
  for (const line of lines.filter((l) => l !== "done")) console.log(`  ${line}`);
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
