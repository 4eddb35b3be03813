#!/usr/bin/env bash
# End to end: a native question blocks no window. While the restart question that Apply in the
# Preferences window asks is open, Help > About in the main window opens the About window, and a
# second Apply asks a second question; each question closes when answered "Not now", and the
# application keeps running.
set -uo pipefail
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
prepare_root "$1"
failure_screenshot=${TMPDIR:-/tmp}/tembra-e2e-question-failure.png

"$app" >"$root/stdout.log" 2>"$root/stderr.log" &
pid=$!

windows_named() { xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null; }
count_named() { [ "$(windows_named "$1" | wc -l)" = "$2" ]; }
window_named() { found=$(windows_named "$1" | tail -1); [ -n "$found" ]; }
pixel_is() {
    [ "$(import -window "$1" -crop "1x1+$2+$3" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -1)" = "$4" ]
}
size_of() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w " " h}'; }
# Without a window manager, focus follows the pointer.
click_at() { xdotool mousemove --window "$1" "$2" "$3" sleep 0.3 click 1; }
choose_menu() {
    xdotool mousemove --window "$main" "$1" 16 sleep 0.5
    click_at "$main" "$2" "$3"
}
# Answers the question window $1 with its left button, "Not now".
decline() {
    local width height
    read -r width height < <(size_of "$1")
    click_at "$1" $((width / 4)) $((height - 14))
}

main=""
find_main() { main=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -1); [ -n "$main" ]; }
wait_for 600 find_main || fail "no main window appeared; stderr: $(tail -5 "$root/stderr.log")"
wait_for 600 test -d "$HOME/.kelvora/tembra" || fail "the main page did not start"
sleep 0.5

# File > Preferences; every window opens at the top left without a window manager, so each is
# moved off the main window's menus once it shows.
choose_menu 49 117 68
wait_for 100 window_named "Preferences" || fail "File > Preferences opened no Preferences window"
preferences=$found
xdotool windowmove "$preferences" 900 0
wait_for 300 pixel_is "$preferences" 250 4 "#064E3B" || fail "the Preferences page did not show"
sleep 1
click_at "$preferences" 242 120
wait_for 100 window_named "Restart required" || fail "Apply did not ask the restart question"
first_question=$found
xdotool windowmove "$first_question" 300 650
sleep 1

choose_menu 84 149 44
wait_for 100 window_named "About tembra" || fail "with the restart question open, Help > About opened no window"
xdotool windowmove "$found" 0 620

click_at "$preferences" 242 120
wait_for 100 count_named "Restart required" 2 || fail "with the restart question open, a second Apply asked no question"

decline "$first_question"
wait_for 50 count_named "Restart required" 1 || fail "\"Not now\" left the first question open"
window_named "Restart required"
decline "$found"
wait_for 50 count_named "Restart required" 0 || fail "\"Not now\" left the second question open"
sleep 1
alive || fail "the application ended after \"Not now\"; stderr: $(cat "$root/stderr.log")"
window_named "Preferences" || fail "the Preferences window went away"
echo "PASS"
