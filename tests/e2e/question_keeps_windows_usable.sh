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

start_app
open_main
wait_for 600 test -d "$HOME/.kelvora/tembra" || fail "the main page did not start"

# File > Preferences; every window opens at the top left without a window manager, so each is
# moved off the main window's menus once it shows.
choose_menu 49 150 68
wait_for 100 window_named "Preferences" || fail "File > Preferences opened no Preferences window"
preferences=$found
move_window "$preferences" 900 0
wait_for 300 pixel_is 250 4 "#064E3B" "$preferences" || fail "the Preferences page did not show"
click_at "$preferences" 242 120
wait_for 100 window_named "Restart required" || fail "Apply did not ask the restart question"
first_question=$found
move_window "$first_question" 300 650

choose_menu 84 149 44
wait_for 100 window_named "About tembra" || fail "with the restart question open, Help > About opened no window"
move_window "$found" 0 620

click_at "$preferences" 242 120
wait_for 100 count_named "Restart required" 2 || fail "with the restart question open, a second Apply asked no question"

decline "$first_question"
wait_for 50 count_named "Restart required" 1 || fail "\"Not now\" left the first question open"
window_named "Restart required"
decline "$found"
wait_for 50 count_named "Restart required" 0 || fail "\"Not now\" left the second question open"
# An end of the application would follow the answer: give it the time.
sleep 1
alive || fail "the application ended after \"Not now\"; stderr: $(cat "$root/stderr.log")"
window_named "Preferences" || fail "the Preferences window went away"
echo "PASS"
