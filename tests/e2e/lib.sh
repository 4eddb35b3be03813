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
