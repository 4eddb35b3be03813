#!/usr/bin/env bash
# End to end: recording hours in the main window. A period file is prepared in the default
# workspace folder of a fresh home; driving the window only with xdotool, an entry is added in the
# draft row, a row's hours are edited, left Ctrl+S saves, and the period's CSV file must read as
# expected; then the summary is exported and the clipboard must hold the fenced report. A
# screenshot of the main window is kept in test-artifacts/.
set -uo pipefail
artifacts=${TEMBRA_ARTIFACTS:-$(cd "$(dirname "$0")/../.." && pwd)/test-artifacts}
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
prepare_root "$1"
failure_screenshot=$artifacts/record-hours-failure.png
mkdir -p "$HOME/.kelvora/tembra" "$artifacts"
period=$HOME/.kelvora/tembra/2024-07.csv
printf 'label,spent,bin,date\nReview,2,Dev,2024-07-01T09:00:00Z\nPost,1,Blog,2024-07-02T10:30:00Z\n' >"$period"

started=$(date -u +%s)
start_app
open_main
# The rows come with the period read that follows the period load: wait until the second row's
# task input (white) is painted where the background shows before.
wait_for 300 pixel_is 400 125 '#FFFFFF' || fail "the period's rows were not shown"

# The draft row's spent input, its task and bin by Tab; Return adds the entry, which moves the
# draft row (and its white task input) down by a row. Then the first entry row's spent input.
enter_text "$main" 225 165 4
keys Tab
type_text Plan
keys Tab
type_text Ops
keys Return
wait_for 100 pixel_is 400 200 '#FFFFFF' || fail "Return did not add the draft's entry"
enter_text "$main" 225 90 5
keys Control_L+s

saved_as_expected() {
    local expected_head
    expected_head=$(printf 'label,spent,bin,date\nReview,5,Dev,2024-07-01T09:00:00Z\nPost,1,Blog,2024-07-02T10:30:00Z\n')
    [ "$(head -3 "$period")" = "$expected_head" ] || return 1
    # The new entry carries its draft's time, stamped when the period was read.
    local last
    last=$(tail -n +4 "$period")
    [[ $last =~ ^Plan,4,Ops,([0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2})(\.[0-9]+)?Z$ ]] || return 1
    local stamp
    stamp=$(date -u -d "${BASH_REMATCH[1]}" +%s) || return 1
    [ "$stamp" -ge $((started - 1)) ] && [ "$stamp" -le "$(date -u +%s)" ] || return 1
    # Exactly four lines, each ended by a line feed.
    [ "$(wc -l <"$period")" = 4 ] && [ "$(tail -c 1 "$period" | od -An -c | tr -d ' ')" = '\n' ]
}
wait_for 100 saved_as_expected || fail "unexpected period file after saving: $(od -c "$period" | head -20)"
wait_for 50 saved || fail "the title still says unsaved: $(title)"

# From the draft row's bin input, Tab reaches the add button and then "Export to clipboard".
click 520 200
keys Tab Tab Return
expected_clipboard=$(printf '```\r\nPost    1   Blog\r\nReview  5   Dev\r\nPlan    4   Ops\r\n============================\r\n        1   Blog\r\n        5   Dev\r\n        4   Ops\r\n============================\r\nTOTAL   10\r\n```')
clipboard_as_expected() { [ "$(clipboard)" = "$expected_clipboard" ]; }
wait_for 100 clipboard_as_expected || fail "unexpected clipboard: $(clipboard | od -c | head -20)"

import -window "$main" "$artifacts/main-window.png" || fail "no screenshot"
echo "PASS"
