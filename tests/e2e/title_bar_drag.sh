#!/usr/bin/env bash
# End to end: moving the main window by its title bar. A click whose button is up again before the
# page has asked for the move leaves the window where it is, and the pointer moving afterwards does
# not carry it along; a press held while the pointer moves carries the window by as much; a quick
# double click asks for the maximized state (answered by a stand-in window manager, $2).
set -uo pipefail
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
prepare_root "$1"
failure_screenshot=${TMPDIR:-/tmp}/tembra-e2e-title-bar-failure.png

"$2" >"$root/wm.log" 2>&1 &
wait_for 100 grep -q ready "$root/wm.log" || fail "the stand-in window manager did not start"

start_app
open_main
move_window "$main" 100 100

# An empty stretch of the title bar, between the title band and the window buttons. The pauses
# within the gestures below give each its shape: how long a press is held, how far the pointer goes.
bar_x=700 bar_y=16

# A click: the button is released at once, before the page's move request reaches the shell.
xdotool mousemove --window "$main" "$bar_x" "$bar_y" sleep 0.3 click 1
# A move would follow the click, and the pointer motion after it: give them the time.
sleep 1
xdotool mousemove_relative -- -300 200 sleep 0.3 mousemove_relative 40 40 sleep 1
placed_at "$main" 100,100 || fail "a click on the title bar moved the window to $(position_of "$main")"

# A press held while the pointer moves: the page asks for the move only once the press has reached
# it, which shows nowhere until the window moves.
xdotool mousemove --window "$main" "$bar_x" "$bar_y" sleep 0.3 mousedown 1 sleep 0.8
for _ in 1 2 3 4; do
    xdotool mousemove_relative 15 10 sleep 0.2
done
sleep 0.5
xdotool mouseup 1
wait_for 100 placed_at "$main" 160,140 || fail "dragging the title bar by 60,40 left the window at $(position_of "$main")"

# A quick double click: both presses reach the page.
xdotool mousemove --window "$main" "$bar_x" "$bar_y" sleep 0.3 click --repeat 2 --delay 80 1
maximized() { xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT; }
wait_for 50 maximized || fail "a double click on the title bar did not maximize; window manager: $(cat "$root/wm.log")"
echo "PASS"
