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

start_app
open_main
wait_for 600 pixel_is 400 125 '#FFFFFF' || fail "the period's rows were not shown"

# The table's scrollbar overlays its right edge (x 648, from y 35 down to 587); its thumb starts at
# the top, a thin line that widens while the pointer is near it. Drag it once past the bottom and
# let go there, as a user does.
xdotool mousemove --window "$main" 648 300
thumb_wide() { local colour; colour=$(pixel_at 652 50) && [ -n "$colour" ] && [ "$colour" != '#F6F6F6' ]; }
wait_for 100 thumb_wide || fail "the scrollbar did not show"
snapshot 630 460 10 75 "$root/top.png"
xdotool mousemove --window "$main" 648 42 mousedown 1 mousemove --window "$main" 648 620 mouseup 1
view_moved() { snapshot 630 460 10 75 "$root/now.png" && differ "$root/top.png" "$root/now.png"; }
wait_for 100 view_moved || fail "dragging the scrollbar did not move the rows"
# The rows drawn once the view has moved must not move the end any further: give them the time.
sleep 1

# The row above the draft row (whose top is at y 548): its spent input.
enter_text "$main" 225 529 4321
keys Control_L+s

expected=$(sed '$ s/^t1999,[0-9]*,/t1999,4321,/' <<<"$stored")
saved_last() { [ "$(cat "$period")" = "$expected" ]; }
wait_for 100 saved_last || fail "the edit did not reach the last entry: $(diff <(echo "$stored") "$period" | head -5)"
echo "PASS"
