#!/usr/bin/env bash
# Builds the plug-in in Release and installs Quorvel.vst3 into the user's VST3 folder (~/.vst3).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install_packages.sh

build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_BENCH=OFF
cmake --build "$build" --target Quorvel_VST3 -j "$(nproc)"

bundle="$build/Quorvel_artefacts/Release/VST3/Quorvel.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Quorvel.vst3"
cp -R "$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Quorvel.vst3"
