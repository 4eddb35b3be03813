#!/usr/bin/env bash
# End to end: one drag of the entry table's scrollbar to its end shows the last of 2,000 entries.
# The rows out of view are given a height before they are drawn; the drag's end must be the end of
# the rows as drawn. The row drawn just above the draft row is then edited and saved: the change
# must land in the last entry of the period's file.
set -uo pipefail
artifacts=${TEMBRA_ARTIFACTS:-$(cd "$(dirname "$0")/../.." && pwd)/test-artifacts}
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
prepare_root "$1"
failure_screenshot=$artifacts/long-period-scroll-failure.png
folder=$HOME/.kelvora/tembra
mkdir -p "$folder" "$artifacts"
period=$folder/long.csv
{
    echo 'label,spent,bin,date'
    for ((i = 0; i < 2000; i++)); do echo "t$i,$((i % 100 + 1)),b$((i % 7)),2024-03-05T14:07:00Z"; done
} >"$period"
stored=$(cat "$period")

"$app" >"$root/stdout.log" 2>"$root/stderr.log" &
pid=$!
wait_for 300 find_window || fail "no window appeared"
wait_for 300 titled || fail "the page did not set its title: $(xdotool getwindowname "$window")"
wait_for 600 pixel_is 400 125 '#FFFFFF' || fail "the period's rows were not shown"
sleep 1

# The table's scrollbar overlays its right edge (x 648, from y 35 down to 587) and shows while the
# pointer is near it; its thumb starts at the top. Drag it once past the bottom and let go there,
# as a user does: the rows drawn once the view has moved must not move the end any further.
xdotool mousemove --window "$window" 648 300
sleep 0.5
xdotool mousemove --window "$window" 648 42 mousedown 1
sleep 0.3
xdotool mousemove --window "$window" 648 620 mouseup 1
sleep 1

# The row above the draft row (whose top is at y 548): its spent input.
click 225 529
keys ctrl+a
type_text 4321
keys Control_L+s

expected=$(sed '$ s/^t1999,[0-9]*,/t1999,4321,/' <<<"$stored")
saved_last() { [ "$(cat "$period")" = "$expected" ]; }
wait_for 100 saved_last || fail "the edit did not reach the last entry: $(diff <(echo "$stored") "$period" | head -5)"
echo "PASS"
