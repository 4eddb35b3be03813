#!/usr/bin/env bash
# End to end: with 30 bins the summary's TOTAL line and "Export to clipboard" lie below the
# window. The wheel over the summary must scroll it to them, and a click on the button must put
# the report on the clipboard; then Tab from the draft row must reach the button as well. Neither
# may scroll the page: the title bar must stay in view above the dashboard.
set -uo pipefail
artifacts=${TEMBRA_ARTIFACTS:-$(cd "$(dirname "$0")/../.." && pwd)/test-artifacts}
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
prepare_root "$1"
failure_screenshot=$artifacts/many-bins-failure.png
folder=$HOME/.kelvora/tembra
mkdir -p "$folder" "$artifacts"
{
    echo 'label,spent,bin,date'
    for ((i = 0; i < 30; i++)); do printf 't%d,1,bin %02d,2024-07-01T09:00:00Z\n' "$i" "$i"; done
} >"$folder/P.csv"

start_app
open_main
wait_for 300 pixel_is 400 90 '#FFFFFF' || fail "the period's rows were not shown"
# The title bar between the title's band and the window buttons, where a scrolled page would
# show the dashboard.
bar_shows() { pixel_is 700 16 '#E0E0E0'; }
bar_shows || fail "no title bar at the top: $(pixel_at 700 16)"
exported() { clipboard | grep -q 'TOTAL *30'; }
# "Export to clipboard" once the summary shows its end: the button's white face at the bottom.
button_shown() { pixel_is 820 575 '#FFFFFF'; }
# Five notches of the wheel over the summary (button 4 up, 5 down), then whether the button has
# gone out of view or come into it.
wheel_up() { xdotool click --repeat 5 --delay 20 4 && ! button_shown; }
wheel_down() { xdotool click --repeat 5 --delay 20 5 && button_shown; }
button_shown && fail "the summary's end shows before any scrolling"

# Tab from the draft row's bin input reaches the add button, then the export button.
xclip -selection clipboard </dev/null >/dev/null 2>&1
click 520 569
keys Tab Tab Return
wait_for 100 exported || fail "Tab and Return did not export: $(clipboard | tail -2)"
wait_for 50 button_shown || fail "the export button reached by Tab is not in view"
bar_shows || fail "the title bar is covered after Tab: $(pixel_at 700 16)"

# The wheel scrolls the summary up, and down to its end again; then a click on the button.
xdotool mousemove --window "$main" 780 300
wait_for 50 wheel_up || fail "the wheel did not scroll the summary up"
xclip -selection clipboard </dev/null >/dev/null 2>&1
wait_for 50 wheel_down || fail "the wheel did not scroll the summary to its end"
click_at "$main" 760 583
wait_for 100 exported || fail "a click on the export button did not export: $(clipboard | tail -2)"
bar_shows || fail "the title bar is covered after the click: $(pixel_at 700 16)"
echo "PASS"
