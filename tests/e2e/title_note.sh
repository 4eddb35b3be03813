#!/usr/bin/env bash
# End to end: a title too long for its band keeps " (needs saving)" in view. The workspace is a
# long folder (the preference in the file beside the executable), so "Tembra - <folder>" does not
# fit; after an edit the right end of the title's band, where the note is drawn, must change, and
# after saving it must show again what it showed before the edit. A screenshot of the unsaved
# window is kept in test-artifacts/.
set -uo pipefail
artifacts=${TEMBRA_ARTIFACTS:-$(cd "$(dirname "$0")/../.." && pwd)/test-artifacts}
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
prepare_root "$1"
failure_screenshot=$artifacts/title-note-failure.png
mkdir -p "$artifacts"
workspace="$root/time tracking/a rather long workspace folder/for the title of the main window"
mkdir -p "$workspace" "$root/bin/preferences"
printf 'global:\n  workspace_location: %s\n' "$workspace" >"$root/bin/preferences/global_preferences"
printf 'label,spent,bin,date\nReview,2,Dev,2024-07-01T09:00:00Z\n' >"$workspace/P.csv"

start_app
open_main
wait_for 300 pixel_is 400 90 '#FFFFFF' || fail "the period's row was not shown"
# The band runs from 30% to 70% of the 900-pixel bar; its last 100 pixels.
band_end() { snapshot 100 32 530 0 "$1"; }
band_end "$root/clean.png"
band_shows_note() { band_end "$root/unsaved.png" && differ "$root/clean.png" "$root/unsaved.png"; }
band_clean_again() { band_end "$root/saved.png" && ! differ "$root/clean.png" "$root/saved.png"; }

click 400 90
type_text x
wait_for 50 unsaved || fail "no unsaved mark in the native title: $(title)"
wait_for 50 band_shows_note || fail "the end of the title does not show the unsaved mark"
import -window "$main" "$artifacts/title-unsaved.png"

keys Control_L+s
wait_for 100 saved || fail "the title still says unsaved: $(title)"
wait_for 50 band_clean_again || fail "the end of the saved title differs from the clean one"
echo "PASS"
