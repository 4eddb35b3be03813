# Build steps shared by run.sh, test.sh and the benchmarks. Sourced, not run.

# Debian's Emscripten needs its JavaScript modules from Debian's node folder.
export NODE_PATH=/usr/share/nodejs

# configure_web DIR: configures the page (WebAssembly) build; its dist/ folder is what the
# application embeds.
configure_web() {
    emcmake cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
}

# build_web DIR: configures and builds all of the page build.
build_web() {
    configure_web "$1"
    cmake --build "$1"
}

# configure_native DIR TYPE [CMAKE ARGS...]: configures the native build, embedding the page of
# build/web.
configure_native() {
    local dir=$1 type=$2
    shift 2
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" \
        -DTEMBRA_WEB_BUILD="$PWD/${TEMBRA_WEB_BUILD:-build/web}" "$@" >/dev/null
}

# build_native DIR TYPE [CMAKE ARGS...]: configures and builds all of the native build.
build_native() {
    configure_native "$@"
    cmake --build "$1"
}
