// Serves the web build's webui pages on 127.0.0.1 and opens them in headless Chromium.
// Shared by the browser test and the benchmark script.
import { createServer } from "node:http";
import { mkdtempSync, readFileSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, dirname, basename } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = dirname(fileURLToPath(import.meta.url));
const types = { ".html": "text/html", ".mjs": "text/javascript", ".wasm": "application/wasm" };

// The folder with the compiled pages: $TEMBRA_WEB_BUILD/webui.
export function pagesFolder() {
  const build = process.env.TEMBRA_WEB_BUILD;
  if (!build) throw new Error("TEMBRA_WEB_BUILD is not set");
  return join(build, "webui");
}

function serve(folder) {
  return new Promise((resolve) => {
    const server = createServer((request, response) => {
      const name = basename(new URL(request.url, "http://127.0.0.1").pathname) || "index.html";
      const file = name === "index.html" ? join(here, name) : join(folder, name);
      if (!existsSync(file)) {
        response.writeHead(404).end();
        return;
      }
      const extension = name.slice(name.lastIndexOf("."));
      response.writeHead(200, { "Content-Type": types[extension] || "application/octet-stream" });
      response.end(readFileSync(file));
    });
    server.listen(0, "127.0.0.1", () => resolve(server));
  });
}

// Opens the named page; returns {page, close, messages} with the console's error messages.
export async function openPage(pageName) {
  const server = await serve(pagesFolder());
  const profile = mkdtempSync(join(tmpdir(), "webui-chromium-"));
  // A fresh profile folder each time (playwright passes it as --user-data-dir).
  const browser = await chromium.launchPersistentContext(profile, {
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: [
      "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
    ],
  });
  const page = browser.pages()[0] || (await browser.newPage());
  const errors = [];
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
  });
  page.on("pageerror", (error) => errors.push(`page error: ${error.message}`));
  const { port } = server.address();
  await page.goto(`http://127.0.0.1:${port}/index.html?page=${pageName}`);
  await page.waitForFunction(() => window.ready === true);
  const close = async () => {
    await browser.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { page, close, errors };
}
