#!/usr/bin/env bash
# End to end: the Preferences and About windows. Runs a copy of the executable from a temporary
# folder, since the preferences file is written beside the executable. File > Preferences opens the
# 500 x 600 window; typing a workspace location and pressing Apply writes the preferences file and
# asks the restart question; "Not now" keeps the application running. Help > About opens the About
# window with the version; a second Help > About leaves one About window and the process running.
set -uo pipefail
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
prepare_root "$1"
failure_screenshot=${TMPDIR:-/tmp}/tembra-e2e-preferences-failure.png
preferences_file=$root/bin/preferences/global_preferences
workspace="$root/work space/it's \"here\""

start_app
open_main
wait_for 600 test -d "$HOME/.kelvora/tembra" || fail "the main page did not start"

# File > Preferences.
choose_menu 49 150 68
wait_for 100 window_named "Preferences" || fail "File > Preferences opened no Preferences window"
preferences=$found
wait_for 50 has_size "$preferences" 500x600 || fail "Preferences window is $(size_of "$preferences")"
# Once the page shows its dark title bar, type into "Workspace location" and press Apply.
wait_for 300 pixel_is 250 4 "#064E3B" "$preferences" || fail "the Preferences page did not show"
enter_text "$preferences" 340 88 "$workspace"
click_at "$preferences" 242 120

wait_for 100 window_named "Restart required" || fail "Apply did not ask the restart question"
question=$found
wait_for 50 test -f "$preferences_file" || fail "Apply wrote no preferences file"
python3 - "$preferences_file" "$workspace" <<'PY' || fail "preferences file: $(cat "$preferences_file")"
import sys, yaml
with open(sys.argv[1], encoding="utf-8") as f:
    data = yaml.safe_load(f)
values = data["global"]
assert all(isinstance(v, str) for v in values.values()), values
# task_prefix was applied with its default, the empty text, so nothing is stored for it.
assert values == {"workspace_location": sys.argv[2]}, values
PY

decline "$question"
wait_for 50 count_named "Restart required" 0 || fail "the restart question stayed open"
# An end of the application would follow the answer: give it the time.
sleep 1
alive || fail "the application ended after \"Not now\"; stderr: $(cat "$root/stderr.log")"
window_named "Preferences" || fail "the Preferences window went away after Apply"
move_window "$preferences" 900 0

# Help > About, and the page's text through the clipboard.
choose_menu 84 149 44
wait_for 100 window_named "About tembra" || fail "Help > About opened no About window"
about=$found
wait_for 50 has_size "$about" 400x500 || fail "About window is $(size_of "$about")"
wait_for 300 pixel_is 380 40 "#064E3B" "$about" || fail "the About page did not show"
version_shown() {
    xdotool mousemove --window "$about" 200 300 key ctrl+a key ctrl+c
    clipboard | grep -q "^Version: 0.4.0$"
}
wait_for 50 version_shown || fail "the About page does not show \"Version: 0.4.0\""
move_window "$about" 0 620

choose_menu 84 149 44
# A second About window, or an end of the application, would follow the click: give it the time.
sleep 2
alive || fail "a second Help > About ended the application"
[ "$(windows_named "About tembra" | wc -l)" = 1 ] || fail "a second Help > About left $(windows_named "About tembra" | wc -l) About windows"
echo "PASS"
