#!/usr/bin/env bash
# Start-up benchmark (not a test): time from process start to the first command served and the
# summed proportional memory (PSS) of the process tree, for Tembra and for a bare WebKitGTK window
# (shell/bench/bare_window.cpp), over repeated runs under Xvfb. Prints median and range.
#   RUNS=10 scripts/bench-startup.sh
#   TEMBRA_BENCH_BUILD=build/x TEMBRA_BENCH_SKIP_BUILD=1 scripts/bench-startup.sh  # existing build
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/common.sh
source scripts/common.sh

build=${TEMBRA_BENCH_BUILD:-build/release}
if [ "${TEMBRA_BENCH_SKIP_BUILD:-0}" != 1 ]; then
    build_web "${TEMBRA_WEB_BUILD:-build/web}"
    build_native "$build" Release -DTEMBRA_TESTS=OFF
fi

export RUNS=${RUNS:-10} WEBKIT_DISABLE_COMPOSITING_MODE=1 NO_AT_BRIDGE=1
exec xvfb-run -a -s "-screen 0 1280x1024x24" python3 - "$build/app/tembra" \
    "$build/shell/tembra_bare_window" <<'PY'
import os, pathlib, signal, statistics, subprocess, sys, tempfile, time

def tree(root):
    children = {}
    for entry in pathlib.Path("/proc").iterdir():
        if entry.name.isdigit():
            try:
                ppid = int((entry / "stat").read_text().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                continue
            children.setdefault(ppid, []).append(int(entry.name))
    pids, todo = [], [root]
    while todo:
        pid = todo.pop()
        pids.append(pid)
        todo.extend(children.get(pid, []))
    return pids

def pss_kib(pids):
    total = 0
    for pid in pids:
        try:
            for line in pathlib.Path(f"/proc/{pid}/smaps_rollup").read_text().splitlines():
                if line.startswith("Pss:"):
                    total += int(line.split()[1])
        except OSError:
            pass
    return total

def once(program, marker):
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, XDG_DATA_HOME=f"{home}/.local/share",
                   XDG_CACHE_HOME=f"{home}/.cache")
        start = time.monotonic()
        process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, start_new_session=True)
        target = pathlib.Path(home, marker)
        while not target.exists():
            if time.monotonic() - start > 30 or process.poll() is not None:
                raise SystemExit(f"{program}: no command served")
            time.sleep(0.002)
        served = time.monotonic() - start
        time.sleep(1.0)  # let the page settle before weighing it
        memory = pss_kib(tree(process.pid))
        os.killpg(process.pid, signal.SIGTERM)
        process.wait()
        return served, memory

def describe(name, runs):
    times = [t * 1000 for t, _ in runs]
    memory = [m / 1024 for _, m in runs]
    print(f"{name:8} first command {statistics.median(times):7.0f} ms "
          f"(range {min(times):.0f}-{max(times):.0f}),  PSS {statistics.median(memory):6.1f} MiB "
          f"(range {min(memory):.1f}-{max(memory):.1f})")
    return statistics.median(times), statistics.median(memory)

count = int(os.environ["RUNS"])
tembra, bare = sys.argv[1], sys.argv[2]
once(tembra, ".kelvora/tembra")  # warm the file cache for both
once(bare, ".bare-served")
results = {"tembra": [], "bare": []}
for _ in range(count):
    results["tembra"].append(once(tembra, ".kelvora/tembra"))
    results["bare"].append(once(bare, ".bare-served"))
print(f"{count} runs each, under Xvfb")
t_time, t_mem = describe("tembra", results["tembra"])
b_time, b_mem = describe("bare", results["bare"])
print(f"ratio    time {t_time / b_time:.2f}, memory {t_mem / b_mem:.2f} (target: at most 1.2)")
PY
