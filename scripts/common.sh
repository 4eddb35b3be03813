# Build steps shared by run.sh, test.sh and the benchmarks. Sourced, not run.

# Debian's Emscripten needs its JavaScript modules from Debian's node folder.
export NODE_PATH=/usr/share/nodejs

# build_web DIR: the page (WebAssembly) build; its dist/ folder is what the application embeds.
build_web() {
    local dir=$1
    emcmake cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$dir"
}

# build_native DIR TYPE [CMAKE ARGS...]: the native build, embedding the page of build/web.
build_native() {
    local dir=$1 type=$2
    shift 2
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" \
        -DTEMBRA_WEB_BUILD="$PWD/${TEMBRA_WEB_BUILD:-build/web}" "$@" >/dev/null
    cmake --build "$dir"
}
