#!/usr/bin/env bash
# Builds the state fuzz target with clang's libFuzzer and AddressSanitizer in a build folder of its
# own and runs it for a bounded time, seeded with the factory presets and the legacy fixtures of
# tests/fuzz/corpus. Fails on any crash, hang, leak or sanitizer report; the failing input is kept
# in the build folder.
# Usage: scripts/run_fuzz.sh [seconds (default 90)] [build folder (default build/fuzz)]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

seconds="${1:-90}"
build="${2:-$root/build/fuzz}"

scripts/install_packages.sh clang-14 libclang-rt-14-dev libfuzzer-14-dev

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DQUORVEL_SANITIZE=address,fuzzer-no-link -DQUORVEL_BUILD_FUZZ=ON \
    -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_BENCH=OFF >"$build.configure.log" 2>&1 \
    || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" --target quorvel_state_fuzz -j"${QUORVEL_JOBS:-$(nproc)}" ${QUORVEL_LOAD_LIMIT:+-- -l "$QUORVEL_LOAD_LIMIT"}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/home"
cp "$root"/assets/presets/*.quorvelpreset "$root"/tests/fuzz/corpus/* "$work/corpus/"

# Each text seed also as a host blob: "VC2!", its length little-endian, the text, a 0 byte.
for seed in "$work"/corpus/*; do
    n=$(stat -c %s "$seed")
    {
        printf 'VC2!'
        printf "$(printf '\\%03o\\%03o\\%03o\\%03o' $((n & 255)) $((n >> 8 & 255)) $((n >> 16 & 255)) $((n >> 24 & 255)))"
        cat "$seed"
        printf '\0'
    } >"$seed.blob"
done

# The processor reads the user's Default preset: give it an empty home.
HOME="$work/home" ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    "$build/tests/fuzz/quorvel_state_fuzz" "$work/corpus" \
    -dict="$root/tests/fuzz/state.dict" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/"
