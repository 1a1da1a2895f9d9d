#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, skipping those already present.
# Usage: scripts/install_packages.sh [extra packages...]
# Scripts that run side by side may call it at once: each waits for the others, since apt-get refuses
# to run while another holds its lock.
set -euo pipefail

exec 9>/tmp/quorvel-install-packages.lock
flock 9

packages=(
    cmake g++ make pkg-config
    juce-modules-source          # JUCE's modules, its CMake config, juceaide and the VST3 SDK
    libflac-dev libpng-dev libjpeg-dev zlib1g-dev libfreetype-dev libfontconfig-dev
    libcurl4-gnutls-dev          # libcurl's headers: the Linux library opens libcurl at run time for https
    libgtest-dev
    libssl-dev                   # the update check's tests serve TLS on loopback
    libxsimd-dev                 # header-only SIMD registers for the saturation's channel pairs
    xvfb xauth
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    # Closed for apt-get, so that no service a package starts keeps the lock held.
    apt-get update -qq 9>&-
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null 9>&-
fi
