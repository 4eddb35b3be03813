#!/usr/bin/env bash
# Runs a command on a display of its own: like xvfb-run, but the X server picks a free display
# number itself (-displayfd), so tests started in parallel never race for one. A server that names
# its display but takes no client is replaced, up to three times; what the servers printed is
# shown when none would do, and when the server ends before the command does.
# Usage: with_display.sh [-a] [-s "server options"] command args...
set -uo pipefail
server_options="-screen 0 1280x1024x24"
while [ $# -gt 0 ]; do
    case $1 in
        -a) shift ;;
        -s) server_options=$2; shift 2 ;;
        *) break ;;
    esac
done

log=$(mktemp)
trap 'rm -f "$log"' EXIT

# Starts a server and waits until a client can connect to it; sets server and number. -noreset:
# the probe's leaving must not reset the server under the command's first client.
start_server() {
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    # shellcheck disable=SC2086
    Xvfb -displayfd 3 -nolisten tcp -noreset $server_options 3>"$fifo" 2>>"$log" &
    server=$!
    number=
    read -r -t 30 number <"$fifo"
    rm -f "$fifo"
    [ -n "$number" ] && DISPLAY=":$number" xdotool getdisplaygeometry >/dev/null 2>&1
}

# Ends the server if it still runs: once ended, its number may already be another process's.
stop_server() {
    [ -z "$(jobs -pr)" ] || kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
}

for attempt in 1 2 3; do
    start_server && break
    stop_server
    if [ "$attempt" = 3 ]; then
        echo "Xvfb did not start: $(tail -5 "$log")" >&2
        exit 1
    fi
done
export DISPLAY=":$number"
"$@"
code=$?
[ -n "$(jobs -pr)" ] || echo "the X server of $DISPLAY ended before the command did: $(tail -5 "$log")" >&2
stop_server
exit "$code"
