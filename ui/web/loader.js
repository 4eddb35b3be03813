
// The loader's own part, appended to Emscripten's modular glue in place of its default export:
// index.html awaits init(wasmPath), then keeps the other exports as window.wasmBindings.
let instance = null;

// The page preloads the module (no-cors, with its integrity digest) while it is parsed. A fetch
// hands over that download only when it matches the preload's mode, credentials and digest;
// otherwise the module is requested and decompressed a second time.
function integrityOf(url) {
  for (const link of document.querySelectorAll('link[rel="preload"][as="fetch"]')) {
    if (link.href === url) return link.integrity;
  }
  return '';
}

async function instantiate(url, imports) {
  const options = { mode: 'no-cors', credentials: 'include', integrity: integrityOf(url) };
  try {
    return await WebAssembly.instantiateStreaming(fetch(url, options), imports);
  } catch (error) {
    // Served under another type, say: compile from the whole file instead, as the glue would.
    console.warn(`wasm streaming compile failed: ${error}`);
    console.warn('falling back to ArrayBuffer instantiation');
    const bytes = await (await fetch(url, options)).arrayBuffer();
    return WebAssembly.instantiate(bytes, imports);
  }
}

export default async function init(wasmPath) {
  const wasmUrl = new URL(wasmPath instanceof URL ? wasmPath.href : String(wasmPath), document.baseURI).href;
  instance = await createTembraUi({
    locateFile: (file) => (file.endsWith('.wasm') ? wasmUrl : file),
    instantiateWasm: (imports, receive) => {
      instantiate(wasmUrl, imports).then(
        (result) => receive(result.instance, result.module),
        (error) => console.error(`failed to start the page module: ${error}`));
      return {};
    },
  });
  instance.start();
  return instance;
}

// The instantiated module, once init has resolved.
export function module() {
  return instance;
}
