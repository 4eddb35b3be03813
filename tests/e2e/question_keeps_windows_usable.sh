#!/usr/bin/env bash
# End to end: native questions block no window. Apply in the Preferences window asks the restart
# question five times over, each over the main window's rows and summary; with all five open,
# Help > About in the main window opens the About window. Each question closes when answered
# "Not now", the application keeps running, and the main window shows again what the questions
# covered.
set -uo pipefail
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
prepare_root "$1"
failure_screenshot=${TMPDIR:-/tmp}/tembra-e2e-question-failure.png
mkdir -p "$HOME/.kelvora/tembra"
printf 'label,spent,bin,date\nReview,2,Dev,2024-07-01T09:00:00Z\nPost,1,Blog,2024-07-02T10:30:00Z\n' \
    >"$HOME/.kelvora/tembra/2024-07.csv"
questions=5

start_app
open_main
wait_for 300 pixel_is 400 125 '#FFFFFF' || fail "the period's rows were not shown"
# What the main window shows with nothing over it and the pointer elsewhere, above and below the
# draft row, whose focused input changes as the focus comes and goes.
xdotool mousemove 1200 1000
sleep 1
snapshot 900 135 0 0 "$root/above.png"
snapshot 900 410 0 190 "$root/below.png"

# File > Preferences; every window opens at the top left without a window manager, so each is
# moved off the main window's menus once it shows.
choose_menu 49 150 68
wait_for 100 window_named "Preferences" || fail "File > Preferences opened no Preferences window"
preferences=$found
move_window "$preferences" 900 0
wait_for 300 pixel_is 250 4 "#064E3B" "$preferences" || fail "the Preferences page did not show"

# Each question is placed a little lower than the one before, over the rows and the summary, so
# the last one asked lies on top.
asked=()
for ((i = 1; i <= questions; i++)); do
    click_at "$preferences" 242 120
    wait_for 100 count_named "Restart required" "$i" ||
        fail "with $((i - 1)) restart questions open, Apply asked no further question"
    for question in $(windows_named "Restart required"); do
        [[ " ${asked[*]} " == *" $question "* ]] || new=$question
    done
    asked+=("$new")
    move_window "$new" 300 $((200 + 20 * i))
done

choose_menu 84 149 44
wait_for 100 window_named "About tembra" ||
    fail "with $questions restart questions open, Help > About opened no window"
move_window "$found" 0 620

for ((i = questions - 1; i >= 0; i--)); do
    decline "${asked[$i]}"
    wait_for 50 count_named "Restart required" "$i" || fail "\"Not now\" left a question open"
done
# An end of the application would follow the answer: give it the time.
sleep 1
alive || fail "the application ended after \"Not now\"; stderr: $(cat "$root/stderr.log")"
window_named "Preferences" || fail "the Preferences window went away"

xdotool mousemove 1200 1000
painted_again() {
    snapshot 900 135 0 0 "$root/above-after.png"
    snapshot 900 410 0 190 "$root/below-after.png"
    ! differ "$root/above.png" "$root/above-after.png" && ! differ "$root/below.png" "$root/below-after.png"
}
wait_for 50 painted_again || fail "what the questions uncovered in the main window was not painted again"
echo "PASS"
