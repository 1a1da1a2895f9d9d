#!/usr/bin/env bash
# Cross-builds the Windows x64 library Quorvel.vst3 and its test programs with Debian's MinGW-w64,
# and with --test runs the tests under Wine (one Xvfb display for the whole run).
#
# Usage: scripts/build_windows.sh [--test] [BUILD_DIR]     (BUILD_DIR defaults to build/windows)
# The bundle lands in BUILD_DIR/Quorvel_artefacts/Release/VST3/Quorvel.vst3.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
run_tests=0
build=
for arg in "$@"; do
    case $arg in
        --test) run_tests=1 ;;
        -*) echo "usage: $0 [--test] [BUILD_DIR]" >&2; exit 2 ;;
        *) build=$arg ;;
    esac
done
build=${build:-$repo/build/windows}
mkdir -p "$build"
build=$(cd "$build" && pwd)
jobs=${QUORVEL_JOBS:-8}
export QUORVEL_JOBS=$jobs

# The cross compilers, zlib for MinGW, Wine, GoogleTest's sources and apt-get source's unpacker.
"$repo/scripts/install_packages.sh" ninja-build g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
    libz-mingw-w64-dev googletest dpkg-dev wine64

"$repo/scripts/build_windows_deps.sh" "$build/deps"

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$repo")} CCACHE_NOHASHDIR=1
fi

echo "== Configuring $build"
cmake -S "$repo" -B "$build" -G Ninja "${launcher[@]}" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
    -DQUORVEL_WINDOWS_DEPS_PREFIX="$build/deps/prefix" \
    -DGTest_DIR="$build/deps/prefix/lib/cmake/GTest" \
    -DQUORVEL_BUILD_BENCH=OFF > "$build/configure.log" || { cat "$build/configure.log"; exit 1; }

echo "== Building"
# QUORVEL_LOAD_LIMIT holds the build back while the machine is busy with other builds.
cmake --build "$build" -j "$jobs" ${QUORVEL_LOAD_LIMIT:+-- -l "$QUORVEL_LOAD_LIMIT"}

if ((run_tests)); then
    echo "== Testing under Wine"
    export WINEPREFIX=$build/wine
    # The prefix is made first; then one persistent server serves the whole run, so that each test
    # program starts in a fraction of a second instead of bringing up Wine's services again.
    xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
        run_with_wine=$1 wineserver=$2 build=$3 jobs=$4
        "$run_with_wine" --prefix "$WINEPREFIX" cmd /c exit || exit 1
        "$wineserver" -w
        "$wineserver" -p60
        "$run_with_wine" --prefix "$WINEPREFIX" cmd /c exit
        ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$jobs"
        status=$?
        "$wineserver" -k
        exit $status' _ "$repo/scripts/run_with_wine.sh" "$(command -v wineserver || echo /usr/lib/wine/wineserver)" \
        "$build" "$jobs"
fi
