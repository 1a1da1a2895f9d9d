#!/usr/bin/env bash
# Builds and runs every test: the Release build, then the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the cross-built Windows library and tests under Wine. Prints each
# test runner's summary and fails when any test fails.
set -uo pipefail
cd "$(dirname "$0")/.."

scripts/install_packages.sh || exit 1

jobs=$(nproc)
status=0
summary=()

# run_suite <name> <build folder> <build target or "all"> [cmake options...]
run_suite() {
    local name=$1 build=$2 target=$3
    shift 3
    echo "=== $name: configure and build"
    if ! cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release "$@" >"$build.configure.log" 2>&1; then
        cat "$build.configure.log"; summary+=("$name: configure FAILED"); status=1; return
    fi
    if ! cmake --build "$build" --target "$target" -j "$jobs" >"$build.build.log" 2>&1; then
        grep -E "error|Error" "$build.build.log" | head -50; summary+=("$name: build FAILED"); status=1; return
    fi
    echo "=== $name: tests"
    local log="$build.ctest.log" only=()
    [ "$target" = all ] || only=(-L "^$target\$")
    xvfb-run -a -s "-screen 0 1280x1024x24" \
        ctest --test-dir "$build" "${only[@]}" -j "$jobs" --output-on-failure --timeout 600 >"$log" 2>&1
    local rc=$?
    grep -v -E "^ *Start |Passed" "$log" | tail -40
    summary+=("$name: $(grep -E 'tests passed' "$log" || echo 'no summary')")
    [ $rc -eq 0 ] || status=1
}

# The Windows x64 library, cross-built with MinGW-w64; its tests run under Wine.
run_windows_suite() {
    local name="Windows x64 under Wine" log=build/windows.log
    echo "=== $name: cross-build and tests"
    QUORVEL_JOBS=$jobs scripts/build_windows.sh --test build/windows >"$log" 2>&1
    local rc=$?
    grep -v -E "^ *Start |Passed|^\[[0-9]+/[0-9]+\] " "$log" | tail -40
    summary+=("$name: $(grep -E 'tests passed' "$log" || echo 'build FAILED')")
    [ $rc -eq 0 ] || status=1
}

mkdir -p build
run_suite "Release" build/release-tests all
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite "AddressSanitizer+UndefinedBehaviorSanitizer" build/asan all \
        -DQUORVEL_SANITIZE=address,undefined -DQUORVEL_BUILD_BENCH=OFF
# The engine's threads (capture rings, loudness model) under ThreadSanitizer.
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    run_suite "ThreadSanitizer (engine)" build/tsan quorvel_engine_tests \
        -DQUORVEL_SANITIZE=thread -DQUORVEL_BUILD_BENCH=OFF
run_windows_suite

echo
echo "=== Summary"
printf '%s\n' "${summary[@]}"
exit $status
