# Shared by the end-to-end scripts; sourced, not run.

# A fresh home and a copy of the executable $1 in a temporary folder, removed on exit (ending the
# application started as $pid). The preferences file is written beside the executable, so no test
# reads or writes the build's own. Sets root, app and HOME.
prepare_root() {
    root=$(mktemp -d)
    trap 'kill "${pid:-}" 2>/dev/null; rm -rf "$root"' EXIT
    mkdir -p "$root/bin" "$root/home"
    cp "$1" "$root/bin/tembra"
    app=$root/bin/tembra
    export HOME=$root/home XDG_DATA_HOME=$root/home/.local/share XDG_CACHE_HOME=$root/home/.cache
}

# Whether the application started as $pid still runs: an ended child stays a zombie, which kill -0
# still finds, until the script waits for it.
alive() {
    local state
    state=$(ps -o stat= -p "${pid:-}" 2>/dev/null) && [[ $state != Z* ]]
}

# Reports a failure, keeping a screenshot of the display at $failure_screenshot.
fail() {
    echo "FAIL: $*" >&2
    import -window root "$failure_screenshot" 2>/dev/null
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    exit 1
}

# Waits up to $1 tenths of a second for the command in the remaining arguments to succeed.
wait_for() {
    local tenths=$1
    shift
    for ((i = 0; i < tenths; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# The visible window of the application started as $pid; sets window.
find_window() {
    window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -1)
    [ -n "$window" ]
}

# Whether the page has set the native title, which it does once the workspace check has answered.
titled() { xdotool getwindowname "$window" 2>/dev/null | grep -q '^Tembra - '; }

# The colour (#RRGGBB) of the pixel at x y of the window, or of the X window $3 (root: the screen).
pixel_at() {
    import -window "${3:-$window}" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -1
}
pixel_is() { [ "$(pixel_at "$1" "$2")" = "$3" ]; }

# A picture of the window's area W x H at x y, kept in file $5.
snapshot() { import -window "$window" -crop "$1x$2+$3+$4" +repage "$5" 2>/dev/null; }
# Whether two pictures differ in any pixel.
differ() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" != 0 ]; }

# Pointer and keyboard, each followed by a pause for the page to follow. Points are inside the
# window (the page's layout at 900 x 600).
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.3; }
keys() { xdotool key --delay 80 "$@"; sleep 0.3; }
type_text() { xdotool type --delay 80 "$1"; sleep 0.3; }
