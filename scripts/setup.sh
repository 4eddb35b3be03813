#!/usr/bin/env bash
# Installs what the build, the application and the tests need on a fresh Debian machine; with the
# argument "run", only what building and running the application needs.
# Safe to run again: apt and npm skip what is already there.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  # toolchains
  build-essential cmake ninja-build pkg-config clang-format emscripten
  # native libraries
  nlohmann-json3-dev libyaml-dev libgtk-3-dev libwebkit2gtk-4.1-dev libbrotli-dev
  libssl-dev libcurl4-openssl-dev libsodium-dev libzip-dev libasio-dev
  # build-time data and tools
  unicode-data python3 python3-yaml brotli openssl imagemagick
)
if [ "${1:-}" != run ]; then
  packages+=(
    # tests and benchmarks
    googletest libgtest-dev libgmock-dev libbenchmark-dev chromium xvfb xauth xdotool xclip x11-utils
    minisign hyperfine dbus-x11 at-spi2-core fonts-dejavu-core strace
  )
fi

# Node.js with npm may already come from elsewhere; only a machine without it takes Debian's.
command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The npm packages serve only the page tests.
[ "${1:-}" != run ] || exit 0
if [ -f package-lock.json ]; then
  if [ ! -d node_modules ] || [ package-lock.json -nt node_modules ]; then
    npm ci --no-audit --no-fund
    touch node_modules
  fi
fi
