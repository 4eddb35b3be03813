#!/usr/bin/env bash
# Sets up the machine, builds the page and the sanitized native build, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/common.sh
source scripts/common.sh

build=${TEMBRA_TEST_BUILD:-build/test}
[ "${TEMBRA_SKIP_SETUP:-0}" = 1 ] || bash scripts/setup.sh
build_web "${TEMBRA_WEB_BUILD:-build/web}"
build_native "$build" Debug -DTEMBRA_SANITIZE=ON
status=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@" || status=$?

# For an ordinary user the tests that need root skip themselves, some only in part, and say so in
# their output; CTest shows only failures' output, so they are named here: the test, or the test
# case and its sub-case, with what it needs root for.
skipped=$(awk '
    /^[0-9]+\/[0-9]+ Testing: / { test = $3 }
    /needs root: / {
        reason = $0
        sub(/.*needs root: /, "", reason)
        sub(/'\''$/, "", reason)
        name = test
        if ($1 ~ /^test_/) {
            name = name "." $1
            if (match($0, / \[[^]]*\] \.\.\./))
                name = name substr($0, RSTART, RLENGTH - 4)
        }
        print "  " name ": " reason
    }' "$build/Testing/Temporary/LastTest.log" 2>/dev/null | sort -u)
if [ -n "$skipped" ]; then
    echo "Skipped because they need root:"
    echo "$skipped"
fi
exit "$status"
