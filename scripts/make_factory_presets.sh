#!/usr/bin/env bash
# Remakes assets/presets/*.quorvelpreset, the six factory presets, by building and running
# scripts/make_factory_presets.cpp, which writes them through the engine's own state code.
# Usage: scripts/make_factory_presets.sh [build folder]   (default: build-presets)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${1:-$root/build-presets}"

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build "$build" --target quorvel_make_factory_presets -j"$(nproc)"

tool="$build/quorvel_make_factory_presets"
[[ -x "$tool" ]] || { echo "the preset tool was not built at $tool" >&2; exit 1; }

# A fresh instance must start at the layout defaults: no user's Default preset may be read.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
HOME="$home" "$tool" "$root/assets/presets"

# The embedded set is fixed when CMake configures: configure again so that a build picks them up.
cmake -S "$root" -B "$build" >/dev/null
