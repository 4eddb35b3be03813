#!/usr/bin/env bash
# Sets up the machine, builds the page and the sanitized native build, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/common.sh
source scripts/common.sh

[ "${TEMBRA_SKIP_SETUP:-0}" = 1 ] || bash scripts/setup.sh
build_web "${TEMBRA_WEB_BUILD:-build/web}"
build_native "${TEMBRA_TEST_BUILD:-build/test}" Debug -DTEMBRA_SANITIZE=ON
ctest --test-dir "${TEMBRA_TEST_BUILD:-build/test}" --output-on-failure -j "$(nproc)" "$@"
