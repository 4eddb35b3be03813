#!/usr/bin/env bash
# End to end: the web process ending under the windows. With the main and Preferences windows open
# and a row edited but not saved, the web process is killed: both windows load their page again,
# one notice tells the user, the row shows the file as last saved, and both windows answer again
# (the main window saves, the Preferences window closes from its title bar). Killing the network
# process afterwards changes nothing the user sees.
set -uo pipefail
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
prepare_root "$1"
failure_screenshot=${TMPDIR:-/tmp}/tembra-e2e-web-process-failure.png
mkdir -p "$HOME/.kelvora/tembra"
period=$HOME/.kelvora/tembra/2024-07.csv
printf 'label,spent,bin,date\nReview,2,Dev,2024-07-01T09:00:00Z\n' >"$period"
expect_file() {
    [ "$(cat "$period")" = "$(printf 'label,spent,bin,date\nReview,%s,Dev,2024-07-01T09:00:00Z' "$1")" ]
}

# The engine's helper processes are children of the application; $1 is the start of the name.
helper() { ps -o pid=,comm= --ppid "$pid" | awk -v name="$1" 'index($2, name) == 1 {print $1}'; }

start_app
open_main
wait_for 300 pixel_is 400 90 '#FFFFFF' || fail "the period's row was not shown"
enter_text "$main" 225 90 5
wait_for 50 unsaved || fail "the edit did not mark the period unsaved: $(title)"
choose_menu 49 150 68
wait_for 100 window_named "Preferences" || fail "File > Preferences opened no Preferences window"
preferences=$found
move_window "$preferences" 760 620
wait_for 300 pixel_is 250 4 "#064E3B" "$preferences" || fail "the Preferences page did not show"

web=$(helper WebKitWebProc)
[ -n "$web" ] || fail "no web process among the application's children: $(ps -o pid=,comm= --ppid "$pid")"
kill -KILL $web

wait_for 100 window_named "Windows reloaded" || fail "no notice after the web process ended"
notice=$found
move_window "$notice" 0 650
wait_for 100 saved || fail "the main window's title still says unsaved: $(title)"
# A window shown later took the keyboard focus, which the pointer does not take back.
xdotool windowfocus --sync "$main"
click 225 90
field_holds 2 || fail "the reloaded row does not show the saved hours: \"$(clipboard)\""
grep -q 'stopped unexpectedly' "$root/stderr.log" || fail "nothing on standard error: $(cat "$root/stderr.log")"

enter_text "$main" 225 90 7
keys Control_L+s
wait_for 100 expect_file 7 || fail "the main window did not save after its reload: $(cat "$period")"
xdotool mousemove --window "$preferences" 476 16 click 1
wait_for 100 count_named "Preferences" 0 || fail "the Preferences window did not close after its reload"
count_named "Windows reloaded" 1 || fail "not exactly one notice: $(windows_named "Windows reloaded")"

network=$(helper WebKitNetwork)
[ -n "$network" ] || fail "no network process among the application's children"
kill -KILL $network
enter_text "$main" 225 90 8
keys Control_L+s
wait_for 100 expect_file 8 || fail "the main window did not save once the network process ended: $(cat "$period")"
count_named "Windows reloaded" 1 || fail "the network process's end was reported as the windows'"
alive || fail "the application ended; stderr: $(tail -20 "$root/stderr.log")"
echo "PASS"
