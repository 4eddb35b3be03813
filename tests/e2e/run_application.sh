#!/usr/bin/env bash
# End to end: starts the application with a fresh home folder on the display xvfb-run made,
# checks its frameless 900 x 600 window and the page's start-up commands (the workspace folder
# appears), opens a menu and closes the window through the page's title bar at the window's top
# edge, and expects exit code 0.
set -uo pipefail
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
prepare_root "$1"
failure_screenshot=${TMPDIR:-/tmp}/tembra-e2e-failure.png

start_app "$app" --ignored-argument "with space"
open_main
geometry=$(xwininfo -id "$main")
width=$(awk '/Width:/ {print $2}' <<<"$geometry")
height=$(awk '/Height:/ {print $2}' <<<"$geometry")
[ "$width" = 900 ] && [ "$height" = 600 ] || fail "window is ${width}x${height}, expected 900x600"
# Without a native frame the window asks the window manager for no decorations.
xprop -id "$main" _MOTIF_WM_HINTS | grep -q '0x2, 0x0, 0x0' || fail "the window has a native frame: $(xprop -id "$main" _MOTIF_WM_HINTS)"

wait_for 300 test -d "$HOME/.kelvora/tembra" || fail "the page's start-up commands were not served"

# The title bar's parts answer up to the window's top edge, where the 5 pixels along the other
# edges resize the window: File opens with the pointer on its top row (4 px down the bar).
xdotool mousemove --window "$main" 49 4
wait_for 100 menu_shows 150 68 || fail "File did not open under the pointer on its top row"

# The close button sits at the right end of the page's title bar (48 x 32 pixels); a click on its
# top right corner closes the window.
close_page() {
    xdotool mousemove --window "$main" 899 0 click 1 2>/dev/null
    ! alive
}
wait_for 100 close_page || fail "closing through the page did not end the process"
wait "$pid"
code=$?
[ "$code" = 0 ] || fail "exit code $code, expected 0; stderr: $(cat "$root/stderr.log")"
echo "PASS"
