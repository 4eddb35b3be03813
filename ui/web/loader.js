
// The loader's own part, appended to Emscripten's modular glue in place of its default export:
// index.html awaits init(wasmPath), then keeps the other exports as window.wasmBindings.
let instance = null;

export default async function init(wasmPath) {
  const wasmUrl = wasmPath instanceof URL ? wasmPath.href : String(wasmPath);
  instance = await createTembraUi({
    locateFile: (file) => (file.endsWith('.wasm') ? wasmUrl : file),
  });
  instance.start();
  return instance;
}

// The instantiated module, once init has resolved.
export function module() {
  return instance;
}
