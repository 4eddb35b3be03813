#!/usr/bin/env bash
# End to end: saving into a read-only workspace. The application runs in a private mount namespace
# in which the default workspace folder is mounted read-only (root would ignore permission bits).
# After a row is edited, left Ctrl+S must leave the period file as it was and the title must keep
# " (needs saving)". Once the folder is made writable again in that namespace, the same shortcut
# saves the edit and the suffix goes.
set -uo pipefail
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
skip_unless_root "a private mount namespace (unshare)"
prepare_root "$1"
failure_screenshot=${TMPDIR:-/tmp}/tembra-e2e-read-only-failure.png
workspace=$HOME/.kelvora/tembra
mkdir -p "$workspace"
period=$workspace/2024-07.csv
original=$(printf 'label,spent,bin,date\nReview,2,Dev,2024-07-01T09:00:00Z\nPost,1,Blog,2024-07-02T10:30:00Z\n')
printf '%s\n' "$original" >"$period"

# unshare and sh exec into the application, so $pid is the application itself.
start_app unshare -m sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && exec "$2"' \
    sh "$workspace" "$app"
open_main
wait_for 300 pixel_is 400 125 '#FFFFFF' || fail "the period's rows were not shown"

# The first row's hours.
enter_text "$main" 225 90 5
wait_for 50 unsaved || fail "the edit did not mark the period unsaved: $(title)"

keys Control_L+s
# The rejected save shows nothing to wait for: allow its reply ample time to clear the mark wrongly.
sleep 3
unsaved || fail "the title lost its unsaved suffix although nothing was written"
[ "$(cat "$period")" = "$original" ] || fail "the read-only period file changed: $(cat "$period")"
[ "$(ls -A "$workspace")" = 2024-07.csv ] || fail "the workspace holds more: $(ls -A "$workspace")"

nsenter -t "$pid" -m mount -o remount,bind,rw "$workspace" || fail "could not make the folder writable"
keys Control_L+s
wait_for 100 saved || fail "the save into the writable folder kept the suffix"
expected=$(printf 'label,spent,bin,date\nReview,5,Dev,2024-07-01T09:00:00Z\nPost,1,Blog,2024-07-02T10:30:00Z\n')
[ "$(cat "$period")" = "$expected" ] || fail "unexpected period file after saving: $(cat "$period")"
echo "PASS"
