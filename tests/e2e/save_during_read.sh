#!/usr/bin/env bash
# End to end: a save pressed while the chosen period is still being read writes nothing. Period
# A (one entry, the newer file, so active at start) and B (2,000 entries, whose read takes a
# while) lie in the workspace. Choosing B and pressing left Ctrl+S at once must leave both files
# as they were; once B's rows show, an edit of its first row saved with left Ctrl+S must land in
# B's file.
set -uo pipefail
artifacts=${TEMBRA_ARTIFACTS:-$(cd "$(dirname "$0")/../.." && pwd)/test-artifacts}
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
prepare_root "$1"
failure_screenshot=$artifacts/save-during-read-failure.png
folder=$HOME/.kelvora/tembra
mkdir -p "$folder" "$artifacts"
printf 'label,spent,bin,date\nReview,2,Dev,2024-07-01T09:00:00Z\n' >"$folder/A.csv"
{
    echo 'label,spent,bin,date'
    for ((i = 0; i < 2000; i++)); do echo "b$i,$((i % 9 + 1)),B,2024-07-02T10:30:00Z"; done
} >"$folder/B.csv"
touch -d '2024-07-01 12:00' "$folder/B.csv"
stored_a=$(cat "$folder/A.csv")
stored_b=$(cat "$folder/B.csv")

start_app
open_main
wait_for 300 pixel_is 400 90 '#FFFFFF' || fail "the active period's row was not shown"
row_holds() { click_at "$main" 400 90 && field_holds "$1"; }
wait_for 100 row_holds Review || fail "the row does not show the entry of period A: $(clipboard)"

# The select's drop-down lists the periods in the folder's order, the active one highlighted.
# Closed again, the select keeps the focus, and an arrow key chooses the other period: the arrow
# and left Ctrl+S go as keys, so they reach the page in this order, the save right after the
# choice.
click_at "$main" 130 16
highlighted() { [ "$(pixel_at 112 "$1" root)" = '#3584E4' ]; }
listed() { highlighted 40 || highlighted 63; }
not_listed() { ! listed; }
wait_for 100 listed || fail "the select listed no active period"
highlighted 40 && other=Down || other=Up
keys Escape
wait_for 50 not_listed || fail "the select's drop-down did not close"
xdotool key --delay 20 "$other" Control_L+s

wait_for 300 row_holds b0 || fail "the row does not show the entry of period B: $(clipboard)"
[ "$(cat "$folder/B.csv")" = "$stored_b" ] || fail "the save during the read wrote B: $(head -3 "$folder/B.csv")"
[ "$(cat "$folder/A.csv")" = "$stored_a" ] || fail "the save during the read wrote A: $(cat "$folder/A.csv")"

enter_text "$main" 225 90 7
keys Control_L+s
expected_b=$(sed '2 s/^b0,1,/b0,7,/' <<<"$stored_b")
saved_b() { [ "$(cat "$folder/B.csv")" = "$expected_b" ]; }
wait_for 300 saved_b || fail "the edit did not reach B's file: $(head -3 "$folder/B.csv")"
[ "$(cat "$folder/A.csv")" = "$stored_a" ] || fail "the file of period A changed: $(cat "$folder/A.csv")"
echo "PASS"
