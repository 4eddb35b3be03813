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

"$app" >"$root/stdout.log" 2>"$root/stderr.log" &
pid=$!

# Chooses an entry of a title-bar menu: the menu opens on hover, its entries sit below it.
choose_menu() {
    xdotool mousemove --window "$main" "$1" 16 sleep 0.5 mousemove --window "$main" "$2" "$3" \
        sleep 0.3 click 1
}
window_named() { xdotool search --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null | tail -1; }
opened() { [ -n "$(window_named "$1")" ]; }

main=""
find_main() { main=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -1); [ -n "$main" ]; }
wait_for 600 find_main || fail "no main window appeared; stderr: $(tail -5 "$root/stderr.log")"
titled() { xdotool getwindowname "$main" 2>/dev/null | grep -q '^Tembra - '; }
wait_for 600 titled || fail "the page did not start"

# Help > About: a second page with commands of its own.
choose_menu 84 149 44
wait_for 300 opened "About tembra" || fail "Help > About opened no window"
# Without a window manager it opens over the main window's menus.
xdotool windowmove "$(window_named "About tembra")" 0 620

for ((second = 0; second < idle_seconds; second++)); do
    sleep 1
    alive || fail "the idle application ended after about $second s; stderr: $(tail -20 "$root/stderr.log")"
done

choose_menu 49 117 68
wait_for 300 opened "Preferences" || fail "File > Preferences opened no window after the idle minute"
alive || fail "the application ended; stderr: $(tail -20 "$root/stderr.log")"
echo "PASS"
