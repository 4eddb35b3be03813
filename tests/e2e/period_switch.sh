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

start_app
open_main
# B's row: its task input (white) is painted where the background shows before, and holds B's task.
wait_for 300 pixel_is 400 90 '#FFFFFF' || fail "the active period's row was not shown"
row_holds() { click_at "$main" 400 90 && field_holds "$1"; }
wait_for 100 row_holds Other || fail "the row does not show the entry of period B: $(clipboard)"

# The select's drop-down lists the periods in the folder's order, the active one highlighted:
# choose the other one.
click_at "$main" 145 16
highlighted() { [ "$(pixel_at 112 "$1" root)" = '#3584E4' ]; }
listed() { highlighted 40 || highlighted 63; }
wait_for 100 listed || fail "the select listed no active period"
highlighted 40 && other_y=63 || other_y=40
xdotool mousemove 150 "$other_y" click 1

wait_for 100 row_holds Review || fail "the row does not show the entry of period A: $(clipboard)"
enter_text "$main" 225 90 7
keys Control_L+s

expected_a=$(printf 'label,spent,bin,date\nReview,7,Dev,2024-07-01T09:00:00Z')
saved_a() { [ "$(cat "$folder/A.csv")" = "$expected_a" ]; }
wait_for 100 saved_a || fail "unexpected file of period A: $(cat "$folder/A.csv")"
[ "$(cat "$folder/B.csv")" = "$stored_b" ] || fail "the file of period B changed: $(cat "$folder/B.csv")"
echo "PASS"
