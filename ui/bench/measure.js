// Added to every page of the application benchmark host (shell/bench/app_bench.cpp) after the
// shell's own script; the host defines `benchMode` in front of it. It times, in the page's own
// clock, up to the frame after the one that shows the result (so that frame has been painted),
// and reports to the host through commands of its own:
//   rows:    from the read_hours reply of a non-empty period to all its rows and the summary;
//   windows: the main window opens the Preferences and About windows in turn, and each of those
//            reports when its page is painted (the host times from the request).
(() => {
  const host = window.tembraHost;
  const label = host.window.label;
  const nextFrame = () => new Promise((resolve) => requestAnimationFrame(resolve));
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  // Resolves with the time of the first frame in which ready() holds (the page's scripts done,
  // layout and paint of that frame still to come).
  async function painted(ready) {
    while (!ready()) await nextFrame();
    const shown = performance.now();
    await nextFrame();
    return shown;
  }

  if (label === 'bench-keeper') {
    host.invoke('bench_next', '{}');
    return;
  }

  if (benchMode === 'rows' && label === 'main') {
    const invoke = host.invoke;
    // The page's own reply handlers come after this one, so `start` is taken before its work.
    host.invoke = (command, args) => {
      const reply = invoke(command, args);
      if (command === 'read_hours') {
        reply.then((text) => {
          const entries = JSON.parse(text);
          if (Array.isArray(entries) && entries.length > 0) measureRows(entries.length);
        });
      }
      return reply;
    };
    // A keystroke in the hours of the middle row: the input event, the summary following, and
    // the layout it causes, as the Chromium benchmark (hours_dashboard.bench.js) times it. Beside
    // it, in turns, the baseline: the same input's value written with no event, and its layout,
    // which any page with these rows pays.
    async function typeHours(count) {
      const input = document.querySelectorAll('.entries-row:not(.title-row):not(.draft-row) input.spent')[count >> 1];
      const total = document.querySelector('.dashboard-summary .hours-summary:last-of-type b');
      input.focus();
      const keystrokes = [];
      const writes = [];
      for (let i = 0; i < 50; i++) {
        const typed = String(10 + (i % 2));
        const before = total.textContent;
        let at = performance.now();
        input.value = typed;
        input.dispatchEvent(new Event('input', { bubbles: true }));
        document.body.getBoundingClientRect();
        keystrokes.push(performance.now() - at);
        if (total.textContent === before) throw new Error('the total did not follow the keystroke');
        await sleep(0);
        at = performance.now();
        input.value = '12';
        document.body.getBoundingClientRect();
        writes.push(performance.now() - at);
        // Back to what the page holds, untimed.
        input.value = typed;
        await sleep(0);
      }
      return { keystrokes, writes };
    }
    const rowCount = () => document.querySelectorAll('.entries-row:not(.title-row):not(.draft-row)').length;
    const summaryLines = () => document.querySelectorAll('.dashboard-summary .hours-summary').length;
    function measureRows(count) {
      const start = performance.now();
      // Runs after the page's own reply handler, which was queued after this one.
      let script = 0;
      queueMicrotask(() => { script = performance.now() - start; });
      // What the page showed before the reply, for the plain page to start from.
      const skeleton = {
        styles: [...document.head.querySelectorAll('style')].map((style) => style.outerHTML).join(''),
        body: document.body.innerHTML,
      };
      painted(() => rowCount() === count && summaryLines() > 1).then(async (shown) => {
        const ms = performance.now() - start;
        const { keystrokes, writes } = location.pathname === '/index.html' ? await typeHours(count) : { keystrokes: [], writes: [] };
        await invoke('bench_rows', JSON.stringify({ ms, script, scripted: shown - start, keystrokes, writes, page: location.pathname, skeleton }));
        await host.window.close();
      });
    }
    return;
  }

  if (benchMode === 'windows' && label === 'main') {
    window.addEventListener('tembra-started', async () => {
      await sleep(1000);
      const rounds = JSON.parse(await host.invoke('bench_rounds', '{}'));
      for (let round = 0; round < rounds; round++) {
        for (const command of ['show_preferences', 'show_about']) {
          await host.invoke(command, '{}');
          while (!JSON.parse(await host.invoke('bench_painted_yet', '{}'))) await sleep(50);
          // Let the window close and its web process go before the next one.
          await sleep(800);
        }
      }
      await host.invoke('bench_done', '{}');
    });
    return;
  }

  if (benchMode === 'windows') {
    // Where the time goes, for TEMBRA_BENCH_PHASES: the module's start, the commands, the frames.
    const log = [];
    const invoke0 = host.invoke;
    host.invoke = (command, args) => {
      const at = Math.round(performance.now());
      const reply = invoke0(command, args);
      reply.then(() => log.push(`${command} ${at}-${Math.round(performance.now())}`));
      return reply;
    };
    const streaming = WebAssembly.instantiateStreaming;
    WebAssembly.instantiateStreaming = (source, imports) => {
      const at = Math.round(performance.now());
      const result = streaming(source, imports);
      result.then(() => log.push(`instantiate ${at}-${Math.round(performance.now())}`));
      return result;
    };
    const frames = [];
    const tick = () => { frames.push(Math.round(performance.now())); if (frames.length < 10) requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
    const ready = label === 'preferences'
      ? () => document.querySelector('.preferences_buttons') !== null
      : () => /Version: \S/.test(document.body?.textContent ?? '');
    let started = 0;
    window.addEventListener('tembra-started', () => { started = performance.now(); });
    painted(ready).then(async () => {
      // In the page's clock, from its navigation start; timeOrigin is wall-clock time.
      const phases = {
        origin: performance.timeOrigin,
        started: Math.round(started),
        painted: Math.round(performance.now()),
        log,
        frames,
      };
      await host.invoke('bench_painted', JSON.stringify({ phases }));
      await host.window.close();
    });
  }
})();
