#!/usr/bin/env bash
# End to end: the application left alone for a minute after its pages have answered their commands
# is still running and still answers a page: File > Preferences then opens the Preferences window.
# (The web engine tears down an idle script context about ten seconds after the last command.)
set -uo pipefail
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
prepare_root "$1"
failure_screenshot=${TMPDIR:-/tmp}/tembra-e2e-idle-failure.png
idle_seconds=${TEMBRA_IDLE_SECONDS:-65}

start_app
open_main

# Help > About: a second page with commands of its own.
choose_menu 84 149 44
wait_for 300 window_named "About tembra" || fail "Help > About opened no window"
# Without a window manager it opens over the main window's menus.
move_window "$found" 0 620

# The idle minute itself.
for ((second = 0; second < idle_seconds; second++)); do
    sleep 1
    alive || fail "the idle application ended after about $second s; stderr: $(tail -20 "$root/stderr.log")"
done

choose_menu 49 150 68
wait_for 300 window_named "Preferences" || fail "File > Preferences opened no window after the idle minute"
alive || fail "the application ended; stderr: $(tail -20 "$root/stderr.log")"
echo "PASS"
