# Shared by the end-to-end scripts; sourced, not run. Each step waits for what the application
# shows once it has followed: a window, its title, a pixel, a file or the clipboard. The few fixed
# pauses left in the scripts give the application time to do something it must not do.

# A fresh home and a copy of the executable $1 in a temporary folder, removed on exit (ending what
# the script started and still runs). The preferences file is written beside the executable, so no
# test reads or writes the build's own. Sets root, app and HOME.
prepare_root() {
    root=$(mktemp -d)
    trap 'end_jobs; rm -rf "$root"' EXIT
    mkdir -p "$root/bin" "$root/home"
    cp "$1" "$root/bin/tembra"
    app=$root/bin/tembra
    export HOME=$root/home XDG_DATA_HOME=$root/home/.local/share XDG_CACHE_HOME=$root/home/.cache
}

# Ends the script, reported as skipped (CTest's SKIP_RETURN_CODE), for an ordinary user: what it
# does ($1) needs root.
skip_unless_root() {
    [ "$(id -u)" = 0 ] && return 0
    echo "SKIP: needs root: $1"
    exit 77
}

# Ends the script's background processes that still run. A saved pid would not do once its process
# has ended: the system soon hands the number to another process, such as another test's X server.
end_jobs() {
    local running
    running=$(jobs -pr)
    # shellcheck disable=SC2086
    [ -z "$running" ] || kill $running 2>/dev/null
}

# Whether the application started as $pid still runs, as bash knows it: the pid alone may name
# another process by now (see end_jobs).
alive() {
    [ -n "${pid:-}" ] && jobs -pr | grep -qx "$pid"
}

# Reports a failure, keeping a screenshot of the display at $failure_screenshot.
fail() {
    echo "FAIL: $*" >&2
    import -window root "$failure_screenshot" 2>/dev/null
    exit 1
}

# Waits up to $1 tenths of a second (plus the time the checks take) for the command in the
# remaining arguments to succeed.
wait_for() {
    local tenths=$1 i
    shift
    for ((i = 0; i < tenths; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# Starts the command in the arguments (the application's copy when there are none) with its output
# in $root/stdout.log and $root/stderr.log; sets pid.
start_app() {
    [ $# -gt 0 ] || set -- "$app"
    "$@" >"$root/stdout.log" 2>"$root/stderr.log" &
    pid=$!
}

# Waits until the application started as $pid shows its main window and the page has set the
# window's title; sets main. A loaded machine can take long to start a sanitized build.
open_main() {
    wait_for 600 find_main || fail "no main window appeared; stderr: $(tail -5 "$root/stderr.log")"
    wait_for 600 titled || fail "the page did not set its title: $(title)"
}
find_main() {
    main=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -1)
    [ -n "$main" ]
}

# The main window's native title. The page sets it once the workspace check has answered, and
# appends " (needs saving)" while an edit is unsaved.
title() { xdotool getwindowname "$main" 2>/dev/null; }
titled() { title | grep -q '^Tembra - '; }
unsaved() { title | grep -q ' (needs saving)$'; }
saved() { titled && ! title | grep -q 'needs saving'; }

# The visible windows of the application titled exactly $1; window_named sets found to the last.
windows_named() { xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null; }
window_named() {
    found=$(windows_named "$1" | tail -1)
    [ -n "$found" ]
}
count_named() { [ "$(windows_named "$1" | wc -l)" = "$2" ]; }

# Size (WxH) and position (X,Y) of the X window $1.
size_of() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
has_size() { [ "$(size_of "$1")" = "$2" ]; }
position_of() { xdotool getwindowgeometry "$1" | awk '/Position:/ {print $2}'; }
placed_at() { [ "$(position_of "$1")" = "$2" ]; }
# Moves window $1 to x y and waits until it is there. Without a window manager every window opens
# at the top left, over the main window's menus.
move_window() {
    xdotool windowmove "$1" "$2" "$3"
    wait_for 50 placed_at "$1" "$2,$3" || fail "window $1 could not be moved: $(position_of "$1")"
}

# The colour (#RRGGBB) of the pixel at x y of the X window $3 (the main window when omitted; root:
# the screen).
pixel_at() {
    import -window "${3:-$main}" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -1
}
# Whether the pixel at x y of window $4 (the main window when omitted) has the colour $3.
pixel_is() { [ "$(pixel_at "$1" "$2" "${4:-$main}")" = "$3" ]; }

# A picture of the main window's area W x H at x y, kept in file $5.
snapshot() { import -window "$main" -crop "$1x$2+$3+$4" +repage "$5" 2>/dev/null; }
# Whether two pictures differ in any pixel.
differ() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" != 0 ]; }

# Pointer and keyboard. Without a window manager, keyboard focus follows the pointer. The web view
# hands key presses to the page one at a time but clicks at once, so keys and clicks may overtake
# each other: a step that follows a click or ends in one waits until the page shows the first.
# Points are inside the window (the main page's layout at 900 x 600).
click_at() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
keys() { xdotool key --delay 80 "$@"; }
type_text() { xdotool type --delay 80 "$1"; }

# Whether the input under x y of window $3 (the main window when omitted) shows its focus border,
# which the 20 pixels above the point cross.
focused_at() {
    import -window "${3:-$main}" -crop "1x20+$1+$(($2 - 20))" -depth 8 txt:- 2>/dev/null | grep -q '#065F46'
}
# Clicks the input at x y of the main window, not focused before, and waits until it has the focus.
click() {
    click_at "$main" "$1" "$2"
    wait_for 50 focused_at "$1" "$2" || fail "the click at $1,$2 focused no input"
}

# Whether the focused input holds exactly the text $1, read through the clipboard.
field_holds() {
    xdotool key ctrl+a ctrl+c
    [ "$(clipboard)" = "$1" ]
}
clipboard() { timeout 2 xclip -o -selection clipboard 2>/dev/null; }
# Types $4 into the input at x y of window $1 in place of what it holds, and waits until it holds
# exactly that. It types again where keys overtook the click, or where a value the page loaded
# arrived in the field meanwhile. The clipboard is emptied first, so the text copied from another
# field never passes for this one's.
enter_text() {
    xclip -selection clipboard </dev/null >/dev/null 2>&1
    for _ in 1 2 3; do
        click_at "$1" "$2" "$3"
        xdotool key --delay 80 ctrl+a type --delay 80 "$4"
        wait_for 50 field_holds "$4" && return 0
    done
    fail "the input at $2,$3 does not take \"$4\"; it holds \"$(clipboard)\""
}

# Chooses an entry of a title-bar menu of the main window: the menu at x $1 opens while the
# pointer is on it, and its entry at $2 $3 (a point of the entry's background) lights up under the
# pointer.
choose_menu() {
    xdotool mousemove --window "$main" "$1" 16
    wait_for 100 menu_shows "$2" "$3" || fail "the menu at $1 did not open"
    xdotool mousemove --window "$main" "$2" "$3"
    wait_for 100 pixel_is "$2" "$3" '#D4D4D4' || fail "the menu entry at $2,$3 did not light up"
    xdotool click 1
}
# Whether a menu's background, or the lit entry, shows at x y.
menu_shows() {
    local colour
    colour=$(pixel_at "$1" "$2")
    [ "$colour" = '#E0E0E0' ] || [ "$colour" = '#D4D4D4' ]
}

# Answers the question window $1 with its left button, "Not now", once its buttons are drawn:
# they share the bottom row, "Not now" on the left and "Restart" on the right.
decline() {
    wait_for 100 not_now_drawn "$1" || fail "the question's buttons were not drawn"
    click_at "$1" "$not_now_x" "$not_now_y"
}
not_now_drawn() {
    local width height
    IFS=x read -r width height < <(size_of "$1")
    not_now_x=$((width / 4)) not_now_y=$((height - 14))
    pixel_is "$not_now_x" "$not_now_y" '#F0EFED' "$1"
}
