#!/usr/bin/env bash
# End to end: the rows follow a period switch. Periods A and B each hold one entry, B's file is
# the newer, so B is active at start. Choosing A in the title bar's select must show A's entry in
# the row; editing its hours there and saving must write them into A's file and leave B's alone.
set -uo pipefail
artifacts=${TEMBRA_ARTIFACTS:-$(cd "$(dirname "$0")/../.." && pwd)/test-artifacts}
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
prepare_root "$1"
failure_screenshot=$artifacts/period-switch-failure.png
folder=$HOME/.kelvora/tembra
mkdir -p "$folder" "$artifacts"
printf 'label,spent,bin,date\nReview,2,Dev,2024-07-01T09:00:00Z\n' >"$folder/A.csv"
printf 'label,spent,bin,date\nOther,5,Z,2024-07-02T10:30:00Z\n' >"$folder/B.csv"
touch -d '2024-07-01 12:00' "$folder/A.csv"
stored_b=$(cat "$folder/B.csv")

"$app" >"$root/stdout.log" 2>"$root/stderr.log" &
pid=$!
wait_for 300 find_window || fail "no window appeared"
wait_for 300 titled || fail "the page did not set its title: $(xdotool getwindowname "$window")"
# B's row: its task input (white) is painted where the background shows before.
wait_for 300 pixel_is 400 90 '#FFFFFF' || fail "the active period's row was not shown"
sleep 0.5
snapshot 330 24 20 78 "$root/row-b.png"

# The select's drop-down lists the periods in the folder's order, the active one highlighted:
# choose the other one.
click 145 16
sleep 0.5
[ "$(pixel_at 150 63 root)" = '#FFFFFF' ] && other_y=63 || other_y=40
xdotool mousemove 150 "$other_y" click 1
sleep 0.5

row_changed() { snapshot 330 24 20 78 "$root/row-now.png" && differ "$root/row-b.png" "$root/row-now.png"; }
wait_for 50 row_changed || fail "the row still shows the entry of period B"
click 225 90
keys ctrl+a
type_text 7
keys Control_L+s

expected_a=$(printf 'label,spent,bin,date\nReview,7,Dev,2024-07-01T09:00:00Z')
saved_a() { [ "$(cat "$folder/A.csv")" = "$expected_a" ]; }
wait_for 100 saved_a || fail "unexpected file of period A: $(cat "$folder/A.csv")"
[ "$(cat "$folder/B.csv")" = "$stored_b" ] || fail "the file of period B changed: $(cat "$folder/B.csv")"
echo "PASS"
