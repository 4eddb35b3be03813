#!/usr/bin/env bash
# End to end: what is dragged onto a window from another program never reaches the page. A file
# dropped on an entry row's task field inserts nothing (the title stays clean and a save writes
# the row as it was); a link to the application's own page dropped on the dashboard does not load
# it (an unsaved edit survives). The drags come from a small drag source program, $2.
set -uo pipefail
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
prepare_root "$1"
drag_source=$2
failure_screenshot=${TMPDIR:-/tmp}/tembra-e2e-drops-failure.png
mkdir -p "$HOME/.kelvora/tembra"
period=$HOME/.kelvora/tembra/2024-07.csv
printf 'label,spent,bin,date\nReview,2,Dev,2024-07-01T09:00:00Z\n' >"$period"
dropped_file=$root/notes.txt
echo notes >"$dropped_file"

start_app
open_main
# The first row's task input (white) is painted once the period's rows are shown.
wait_for 300 pixel_is 400 90 '#FFFFFF' || fail "the period's rows were not shown"
move_window "$main" 0 0

# Drags the URI $1 from the drag source to (x, y) of the main window and lets go there, then waits
# until the source hears how the drag ended. The pauses within make the gesture: the toolkit starts
# a drag on motion after the press, and the drop goes where the target answered the last motion.
drag_to() {
    local uri=$1 x=$2 y=$3 source_pid
    : >"$root/drag.log"
    "$drag_source" 1000 800 "$uri" >"$root/drag.log" 2>&1 &
    source_pid=$!
    wait_for 100 grep -q ready "$root/drag.log" || fail "the drag source did not show"
    # The screen around it is black.
    wait_for 100 source_drawn || fail "the drag source was not drawn"
    xdotool mousemove 1040 820 sleep 0.3 mousedown 1 sleep 0.2
    for step in 1 2 3 4 5 6 7 8; do
        xdotool mousemove $((1040 + (x - 1040) * step / 8)) $((820 + (y - 820) * step / 8)) sleep 0.1
    done
    xdotool mousemove $((x + 1)) "$y" sleep 0.3 mousemove "$x" "$y" sleep 1 mouseup 1
    wait_for 100 grep -q dropped "$root/drag.log" || fail "the drag did not end: $(cat "$root/drag.log")"
    kill "$source_pid" 2>/dev/null
    wait "$source_pid" 2>/dev/null
}
source_drawn() { local colour; colour=$(pixel_at 1005 805 root) && [ -n "$colour" ] && [ "$colour" != '#000000' ]; }

drag_to "file://$dropped_file" 400 90
# Whatever the page would make of the drop comes after its end: give it the time.
sleep 1
saved || fail "dropping a file on a task field changed the row: $(title)"
xdotool mousemove --window "$main" 450 400 key Control_L+s
saved_unchanged() { [ "$(cat "$period")" = "$(printf 'label,spent,bin,date\nReview,2,Dev,2024-07-01T09:00:00Z')" ]; }
wait_for 50 saved_unchanged || fail "the dropped file reached the row: $(cat "$period")"

# An unsaved edit, then the application's own page dropped on the dashboard's empty area.
enter_text "$main" 225 90 5
wait_for 50 unsaved || fail "the edit did not mark the title: $(title)"
drag_to "tembra://localhost/index.html" 450 400
# A load of the page would come after the drop's end: give it the time.
sleep 2
unsaved || fail "dropping a link to the page loaded it again and lost the edit: $(title)"
alive || fail "the application ended; stderr: $(tail -20 "$root/stderr.log")"
echo "PASS"
