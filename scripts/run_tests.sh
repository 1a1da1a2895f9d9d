#!/usr/bin/env bash
# Builds and runs every test suite: the Release build; the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer; the engine tests under ThreadSanitizer; the cross-built Windows library
# and its tests under Wine; and a bounded run of the state fuzz target. The suites build side by side
# (each build holds back while the machine is busy), then their tests run one suite after another.
# Prints each test runner's summary and fails when any suite fails.
set -uo pipefail
cd "$(dirname "$0")/.."

# The packages of the builds below; the Windows and fuzzing scripts add their own. A compiler cache
# serves repeated runs on the same machine; a first run is the same without its help.
scripts/install_packages.sh ccache || exit 1

# Compile jobs for the whole run, bounded by the cores and by memory: one framework unity file takes
# up to 1.6 GB to compile. The three builds of this tree share one pool of jobs (a parent make's
# jobserver), so that whichever is still building at the end gets the whole machine; the Windows and
# fuzzing builds, which have generators of their own, run beside them with a share, and the load
# limit holds every build back while the others keep the machine busy.
cores=$(nproc)
available_mb=$(awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo)
by_memory=$(( (available_mb - 3072) / 1600 ))
jobs=$(( cores < by_memory ? cores : by_memory ))
(( jobs >= 1 )) || jobs=1
share=$(( jobs / 4 ))
(( share >= 2 )) || share=2
echo "=== $cores cores, $available_mb MB available: $jobs jobs in all, $share for the Windows and fuzzing builds"
export QUORVEL_JOBS=$share QUORVEL_LOAD_LIMIT=$jobs
fuzz_seconds=${QUORVEL_FUZZ_SECONDS:-60}
status=0
summary=()
mkdir -p build

# configure <build folder> [cmake options...]; the log is <folder>.build.log, which the build continues.
configure() {
    local build=$1
    shift
    rm -f "$build.built" "$build.failed"
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release "$@" >"$build.build.log" 2>&1
}

# wait_built <build folder>: waits for the shared build's mark of that folder; false when it failed.
wait_built() {
    local build=$1
    until [ -e "$build.built" ] || [ -e "$build.failed" ]; do
        kill -0 "$builds_pid" 2>/dev/null || break
        sleep 5
    done
    [ -e "$build.built" ]
}

# test_suite <name> <build folder> <target or "all">
test_suite() {
    local name=$1 build=$2 target=$3 log=$2.ctest.log only=()
    echo "=== $name"
    if ! wait_built "$build"; then
        grep -E "error|Error" "$build.build.log" | head -50
        summary+=("$name: build FAILED (see $build.build.log)"); status=1; return
    fi
    [ "$target" = all ] || only=(-L "^$target\$")
    xvfb-run -a -s "-screen 0 1280x1024x24" \
        ctest --test-dir "$build" "${only[@]}" -j "$jobs" --output-on-failure --timeout 600 >"$log" 2>&1
    local rc=$?
    grep -v -E "^ *Start |Passed" "$log" | tail -40
    summary+=("$name: $(grep -E 'tests passed' "$log" || echo 'no summary')")
    [ $rc -eq 0 ] || status=1
}

echo "=== Building every suite"
scripts/build_windows.sh build/windows >build/windows.build.log 2>&1 &
windows_pid=$!
scripts/run_fuzz.sh "$fuzz_seconds" build/fuzz >build/fuzz.log 2>&1 &
fuzz_pid=$!

configure build/release-tests &
configure_pids=($!)
configure build/asan -DQUORVEL_SANITIZE=address,undefined -DQUORVEL_BUILD_BENCH=OFF &
configure_pids+=($!)
# The engine's threads (capture rings, loudness model) under ThreadSanitizer.
configure build/tsan -DQUORVEL_SANITIZE=thread -DQUORVEL_BUILD_BENCH=OFF &
configure_pids+=($!)
suites=(release asan tsan)
folders=(build/release-tests build/asan build/tsan)
for i in 0 1 2; do
    wait "${configure_pids[$i]}" || { touch "${folders[$i]}.failed"; unset "suites[$i]"; }
done

# One make over the three builds: each recipe is a make of its own that joins the parent's jobserver
# ("+"), and leaves a mark when it has finished.
cat >build/suites.mk <<'MAKE'
suite = +@$(MAKE) --no-print-directory -C $(1) $(2) >>$(1).build.log 2>&1 && touch $(1).built || touch $(1).failed
all: release asan tsan
release: ; $(call suite,build/release-tests,all)
asan: ; $(call suite,build/asan,all)
tsan: ; $(call suite,build/tsan,quorvel_engine_tests)
.PHONY: all release asan tsan
MAKE
make -j "$jobs" -l "$jobs" -f build/suites.mk "${suites[@]}" >build/suites.log 2>&1 &
builds_pid=$!

test_suite "Release" build/release-tests all
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    test_suite "AddressSanitizer+UndefinedBehaviorSanitizer" build/asan all
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    test_suite "ThreadSanitizer (engine)" build/tsan quorvel_engine_tests

name="Windows x64 under Wine"
echo "=== $name"
if wait "$windows_pid"; then
    # Every build has finished by now: the tests under Wine may use the whole machine.
    QUORVEL_JOBS=$jobs scripts/build_windows.sh --test build/windows >build/windows.log 2>&1
    rc=$?
    grep -v -E "^ *Start |Passed|\(Skipped\)$|^\[[0-9]+/[0-9]+\] " build/windows.log | tail -60
    # The skipped tests' lines are left out above; their number is not.
    skipped=$(grep -c -E "\(Skipped\)$" build/windows.log)
    echo "$skipped tests skipped under Wine (listed in build/windows.log)"
    summary+=("$name: $(grep -E 'tests passed' build/windows.log || echo 'FAILED (see build/windows.log)'), $skipped skipped")
    [ $rc -eq 0 ] || status=1
else
    tail -40 build/windows.build.log
    summary+=("$name: build FAILED (see build/windows.build.log)"); status=1
fi

name="State fuzzing, $fuzz_seconds s"
echo "=== $name"
if wait $fuzz_pid; then
    summary+=("$name: $(grep -E '^Done [0-9]+ runs' build/fuzz.log || echo 'passed'), no crash, hang or sanitizer report")
else
    tail -40 build/fuzz.log
    summary+=("$name: FAILED (see build/fuzz.log)"); status=1
fi

echo
echo "=== Summary"
printf '%s\n' "${summary[@]}"
exit $status
