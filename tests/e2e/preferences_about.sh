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


# The visible windows of the process titled exactly $1.
windows_named() { xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null; }
window_named() { found=$(windows_named "$1" | tail -1); [ -n "$found" ]; }
# Whether the pixel at (x, y) of a window has the colour $4 (e.g. #064E3B): tells when a page has
# painted, since the windows come up blank while their module loads.
pixel_is() {
    [ "$(import -window "$1" -crop "1x1+$2+$3" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -1)" = "$4" ]
}
size_of() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }

# Points at (x, y) of a window and clicks there; without a window manager, focus follows the
# pointer. The page positions come from its layout: title-bar menus, then menu entries below.
click_at() { xdotool mousemove --window "$1" "$2" "$3" sleep 0.3 click 1; }
choose_menu() {
    local menu_x=$1 entry_x=$2 entry_y=$3
    xdotool mousemove --window "$main" "$menu_x" 16 sleep 0.5
    click_at "$main" "$entry_x" "$entry_y"
}

"$root/bin/tembra" >"$root/stdout.log" 2>"$root/stderr.log" &
pid=$!

main=""
find_main() { main=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -1); [ -n "$main" ]; }
# A loaded machine can take long to start a sanitized build.
wait_for 600 find_main || fail "no main window appeared; stderr: $(tail -5 "$root/stderr.log")"
wait_for 600 test -d "$HOME/.kelvora/tembra" || fail "the main page did not start"
sleep 0.5

# File > Preferences.
choose_menu 49 117 68
wait_for 100 window_named "Preferences" || fail "File > Preferences opened no Preferences window"
preferences=$found
has_size() { [ "$(size_of "$1")" = "$2" ]; }
wait_for 50 has_size "$preferences" 500x600 || fail "Preferences window is $(size_of "$preferences")"
# Once the page shows its dark title bar, let the editors' loads answer, then type into
# "Workspace location" and press Apply.
wait_for 300 pixel_is "$preferences" 250 4 "#064E3B" || fail "the Preferences page did not show"
sleep 1
click_at "$preferences" 340 88
xdotool type --delay 20 "$workspace"
# The web view hands key presses to the page one at a time but clicks at once: on a busy machine a
# click can overtake the last keys, so Apply waits until the field holds the whole text.
field_holds_text() {
    xdotool mousemove --window "$preferences" 340 88 sleep 0.2 key ctrl+a key ctrl+c
    [ "$(timeout 2 xclip -o -selection clipboard 2>/dev/null)" = "$workspace" ]
}
wait_for 100 field_holds_text || fail "the workspace field does not hold the typed text"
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

# The question's two buttons share its bottom row: "Not now" on the left, "Restart" on the right.
read -r question_width question_height < <(size_of "$question" | tr x ' ')
sleep 1
click_at "$question" $((question_width / 4)) $((question_height - 14))
no_window_named() { ! window_named "$1"; }
wait_for 50 no_window_named "Restart required" ||
    fail "the restart question stayed open"
sleep 1
alive || fail "the application ended after \"Not now\"; stderr: $(cat "$root/stderr.log")"
window_named "Preferences" || fail "the Preferences window went away after Apply"

# Without a window manager every window opens at the top left, over the main window's menus.
xdotool windowmove "$preferences" 900 0
sleep 0.5

# Help > About, and the page's text through the clipboard.
choose_menu 84 149 44
wait_for 100 window_named "About tembra" || fail "Help > About opened no About window"
about=$found
wait_for 50 has_size "$about" 400x500 || fail "About window is $(size_of "$about")"
wait_for 300 pixel_is "$about" 380 40 "#064E3B" || fail "the About page did not show"
version_shown() {
    xdotool mousemove --window "$about" 200 300 sleep 0.2 key ctrl+a key ctrl+c
    timeout 2 xclip -o -selection clipboard 2>/dev/null | grep -q "^Version: 0.4.0$"
}
wait_for 50 version_shown || fail "the About page does not show \"Version: 0.4.0\""
xdotool windowmove "$about" 0 620
sleep 0.5

choose_menu 84 149 44
sleep 2
alive || fail "a second Help > About ended the application"
[ "$(windows_named "About tembra" | wc -l)" = 1 ] || fail "a second Help > About left $(windows_named "About tembra" | wc -l) About windows"
echo "PASS"
