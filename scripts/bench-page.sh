#!/usr/bin/env bash
# Page benchmarks (not tests): each prints its figures beside its baseline, run in the same process.
#   rows     the webui layer's keyed rows against plain JavaScript (webui/bench), in headless
#            Chromium and in a bare WebKitGTK view under Xvfb (with the application's engine options)
#   app      a 2,000-entry period in the application's main window (WebKitGTK, the shell's own
#            window and scheme), read_hours reply to rows and summary painted, against the same rows
#            built by plain JavaScript, then a keystroke in a row's hours beside a plain write of
#            that input's value; and in Chromium with the page tests' fake shell, with the
#            keystroke in a row's hours (ui/bench/hours_dashboard.bench.js)
#   windows  request to the Preferences and About windows' pages painted, against a related view
#            (one sharing the first window's web process, as those windows share the main
#            window's) of a bare WebKitGTK host showing a small wasm page; the two hosts take
#            turns, TURNS runs of ROUNDS_PER_TURN rounds each
#   sizes    the page module and loader after brotli
#   scripts/bench-page.sh [rows|app|windows|sizes]...   (all when none is named)
#   TEMBRA_BENCH_BUILD=build/x TEMBRA_BENCH_SKIP_BUILD=1 scripts/bench-page.sh app   # existing build
#   ROUNDS=20 ENTRIES=2000 TURNS=5 ROUNDS_PER_TURN=2 scripts/bench-page.sh
#   TEMBRA_BENCH_OTHER_BUNDLE=../other/build/release/manifest/bundle scripts/bench-page.sh app
#            also runs another build's page (a worktree's, say) in turn in the same process
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/common.sh
source scripts/common.sh

web=${TEMBRA_WEB_BUILD:-build/web}
build=${TEMBRA_BENCH_BUILD:-build/release}
if [ "${TEMBRA_BENCH_SKIP_BUILD:-0}" != 1 ]; then
    build_web "$web"
    TEMBRA_WEB_BUILD=$web build_native "$build" Release -DTEMBRA_TESTS=OFF
fi
rounds=${ROUNDS:-10}
entries=${ENTRIES:-2000}
turns=${TURNS:-5}
rounds_per_turn=${ROUNDS_PER_TURN:-2}
export NO_AT_BRIDGE=1 NODE_PATH=$PWD/node_modules
sections=("$@")
[ ${#sections[@]} -gt 0 ] || sections=(rows app windows sizes)

# A scratch home for each run, so no benchmark reads or writes the user's files.
in_scratch_home() {
    local home status=0
    home=$(mktemp -d)
    HOME=$home XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache \
        xvfb-run -a -s "-screen 0 1280x1024x24" "$@" || status=$?
    rm -rf "$home"
    return $status
}

# The median of the numbers on standard input, one a line.
median() {
    sort -n | awk '{ value[NR] = $1 } END { print value[int(NR / 2) + 1] }'
}

# The samples of the named line ("  NAME   median ... ms  (SAMPLES)") in every run's output: the
# first of each run (FIELDS 1) or the others (FIELDS 2-).
samples_of() {
    sed -n "s/^  $1 *median .*(\(.*\))\$/\1/p" "$2" | cut -d' ' -f"$3" | tr ' ' '\n' | sed '/^$/d'
}

for section in "${sections[@]}"; do
    case $section in
    rows)
        echo "== rows: the webui layer against plain JavaScript"
        TEMBRA_WEB_BUILD=$web node webui/bench/bench.js "$entries" "$rounds"
        in_scratch_home "$build/shell/tembra_bench_view" webui/bench "$web/webui" \
            "bench.html?rows=$entries&rounds=$rounds"
        ;;
    app)
        echo "== app: a period of $entries entries in the main window"
        in_scratch_home "$build/shell/tembra_app_bench_host" rows ui/bench "$entries" "$rounds"
        TEMBRA_DIST=$web/dist TEMBRA_BUNDLE=$build/manifest/bundle \
            node ui/bench/hours_dashboard.bench.js "$entries" 200
        ;;
    windows)
        echo "== windows: request to page painted, $turns turns of the two hosts"
        output=$(mktemp)
        for ((turn = 0; turn < turns; turn++)); do
            in_scratch_home "$build/shell/tembra_app_bench_host" windows ui/bench \
                "$rounds_per_turn" >>"$output"
            in_scratch_home "$build/shell/tembra_bare_window" windows "$rounds_per_turn" >>"$output"
        done
        cat "$output"
        # A window's first opening in a process starts its page module cold; later ones are warm.
        for opening in "first:1" "later:2-"; do
            fields=${opening#*:}
            related=$(samples_of "related view" "$output" "$fields" | median)
            echo "  ${opening%%:*} openings: bare host's related view median $related ms" \
                "($(samples_of "related view" "$output" "$fields" | wc -l) samples)"
            for window in Preferences About; do
                took=$(samples_of "$window window" "$output" "$fields" | median)
                echo "    $window window median $took ms," \
                    "ratio $(awk "BEGIN { printf \"%.2f\", $took / $related }") (target: at most 1.3)"
            done
        done
        rm -f "$output"
        ;;
    sizes)
        echo "== sizes"
        node -e '
          const { readFileSync } = require("node:fs");
          const { brotliCompressSync, constants } = require("node:zlib");
          const dist = process.argv[1];
          let total = 0;
          for (const file of ["tembra-ui.js", "tembra-ui_bg.wasm"]) {
            const bytes = readFileSync(`${dist}/${file}`);
            const packed = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
            total += packed;
            console.log(`  ${file}: ${(bytes.length / 1024).toFixed(1)} KiB, ${(packed / 1024).toFixed(1)} KiB after brotli`);
          }
          console.log(`  module and loader: ${(total / 1024).toFixed(1)} KiB after brotli (target: under 600)`);
        ' "$web/dist"
        ;;
    *)
        echo "unknown section: $section" >&2
        exit 2
        ;;
    esac
done
