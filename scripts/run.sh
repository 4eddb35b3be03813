#!/usr/bin/env bash
# Sets up the machine for running, builds the application and starts it. The executable lands in
# build/release/app/tembra; TEMBRA_SKIP_SETUP=1 skips the set-up.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/common.sh
source scripts/common.sh

# The application opens windows: without a display it would fail only once it is built.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "no graphical display: Tembra needs a desktop session (DISPLAY or WAYLAND_DISPLAY set)" >&2
    exit 1
fi

[ "${TEMBRA_SKIP_SETUP:-0}" = 1 ] || bash scripts/setup.sh run
# Only the page and the executable, without the tests and the benchmarks.
configure_web build/web
cmake --build build/web --target tembra_ui tembra_ui_static
configure_native build/release Release -DTEMBRA_TESTS=OFF
cmake --build build/release --target tembra
exec build/release/app/tembra "$@"
