#!/usr/bin/env bash
# Sets up the machine, builds the application and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/common.sh
source scripts/common.sh

[ "${TEMBRA_SKIP_SETUP:-0}" = 1 ] || bash scripts/setup.sh
build_web build/web
build_native build/release Release -DTEMBRA_TESTS=OFF
exec build/release/app/tembra "$@"
