#!/usr/bin/env bash
# End to end: why a save was refused can be read. The active period's file holds a row that does
# not read, so the window shows the period empty and left Ctrl+S must not replace the file; what
# the page writes to its console as an error, the refusal's reason, must reach standard error.
set -uo pipefail
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
prepare_root "$1"
failure_screenshot=${TMPDIR:-/tmp}/tembra-e2e-save-refused-failure.png
mkdir -p "$HOME/.kelvora/tembra"
period=$HOME/.kelvora/tembra/2024-07.csv
printf 'label,spent,bin,date\nReview,two,Dev,2024-07-01T09:00:00Z\n' >"$period"
original=$(cat "$period")

start_app
open_main
# The empty period shows its draft row where the first row would be.
wait_for 300 pixel_is 400 90 '#FFFFFF' || fail "the draft row was not shown"
click_at "$main" 400 400
keys Control_L+s

reason_shown() {
    grep -q "^tembra \[main\]: unexpected exception .*period \"2024-07\" was not saved: its file does not read as a period" "$root/stderr.log"
}
wait_for 100 reason_shown || fail "no reason on standard error: $(cat "$root/stderr.log")"
[ "$(cat "$period")" = "$original" ] || fail "the period file was replaced: $(cat "$period")"
echo "PASS"
