#!/usr/bin/env bash
# Runs a command on a display of its own: like xvfb-run, but the X server picks a free display
# number itself (-displayfd), so tests started in parallel never race for one.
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

fifo=$(mktemp -u)
mkfifo "$fifo"
# shellcheck disable=SC2086
Xvfb -displayfd 3 -nolisten tcp $server_options 3>"$fifo" 2>/dev/null &
server=$!
read -r -t 30 number <"$fifo"
rm -f "$fifo"
if [ -z "${number:-}" ]; then
    echo "Xvfb did not start" >&2
    kill "$server" 2>/dev/null
    exit 1
fi
export DISPLAY=":$number"
"$@"
code=$?
# Only while it runs: once ended, its number may already be another process's.
[ -z "$(jobs -pr)" ] || kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit "$code"
