#!/usr/bin/env bash
# Cross-builds the codec libraries that Debian's JUCE leaves to the system (libpng, libjpeg-turbo, FLAC)
# as static Windows x64 libraries, from Debian's own source packages, into DEPS_DIR/prefix, beside
# GoogleTest from the sources that Debian's googletest package ships. zlib comes from libz-mingw-w64-dev. A finished prefix is kept and reused until this script,
# the toolchain file or the compiler changes.
#
# Usage: scripts/build_windows_deps.sh DEPS_DIR
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
deps=$(mkdir -p "${1:?usage: $0 DEPS_DIR}" && cd "$1" && pwd)
prefix=$deps/prefix
toolchain=$repo/cmake/mingw-w64-x86_64.cmake
jobs=${QUORVEL_JOBS:-8}
packages=(libpng1.6 libjpeg-turbo flac)

gtest_src=/usr/src/googletest
key=$( { sha256sum "${BASH_SOURCE[0]}" "$toolchain" | cut -d' ' -f1
         x86_64-w64-mingw32-gcc-posix -dumpfullversion
         dpkg-query -W -f='${Version}' googletest; } | sha256sum | cut -d' ' -f1)
if [[ -f $prefix/.key && $(cat "$prefix/.key") == "$key" ]]; then
    echo "Windows codec libraries are up to date in $prefix"
    exit 0
fi

log() { printf '== %s\n' "$*"; }

# A private apt configuration with deb-src entries made from the machine's own Debian sources,
# so that neither the system's source lists nor its package cache are touched.
apt_dir=$deps/apt
rm -rf "$apt_dir"
mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")

shopt -s nullglob
for f in /etc/apt/sources.list.d/*.sources; do
    # deb822 stanzas of type deb for this release become deb-src stanzas.
    awk -v codename="$codename" '
        BEGIN { RS = ""; FS = "\n" }
        {
            types = ""; suites = ""; enabled = 1; body = ""
            for (i = 1; i <= NF; i++) {
                line = $i
                if (line ~ /^#/) continue
                if (line ~ /^Types:/) { types = line; continue }
                if (line ~ /^Enabled:[ \t]*no/) enabled = 0
                if (line ~ /^Suites:/) suites = line
                body = body line "\n"
            }
            if (!enabled || types !~ /(^|[ \t])deb([ \t]|$)/) next
            n = split(suites, s, /[ \t]+/); ours = 0
            for (j = 2; j <= n; j++) if (s[j] == codename || index(s[j], codename "-") == 1) ours = 1
            if (ours) printf "Types: deb-src\n%s\n", body
        }' "$f" >> "$apt_dir/parts/debian-src.sources"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $f ]] || continue
    # One-line entries: "deb [options] URI SUITE COMPONENTS..."
    awk -v codename="$codename" '
        $1 == "deb" {
            i = 2; if ($2 ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
            suite = $(i + 1)
            if (suite == codename || index(suite, codename "-") == 1) { $1 = "deb-src"; print }
        }' "$f" >> "$apt_dir/parts/debian-src.list"
done
shopt -u nullglob
if [[ ! -s $apt_dir/parts/debian-src.sources && ! -s $apt_dir/parts/debian-src.list ]]; then
    echo "No Debian $codename apt source found in /etc/apt to derive deb-src entries from" >&2
    exit 1
fi

apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/parts"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
          -o "APT::Sandbox::User=$(id -un)" -o "Debug::NoLocking=1")

log "Fetching source indices"
apt-get "${apt_opts[@]}" -qq update

src=$deps/src
rm -rf "$src"
mkdir -p "$src"
for pkg in "${packages[@]}"; do
    # Newest first; an index can list a version whose files are not (yet) on the mirror.
    mapfile -t versions < <(apt-cache "${apt_opts[@]}" showsrc "$pkg" | sed -n 's/^Version: //p' | sort -u -r -V)
    got=
    for v in "${versions[@]}"; do
        if (cd "$src" && apt-get "${apt_opts[@]}" -qq source --download-only "$pkg=$v" >/dev/null 2>&1); then
            got=$v
            break
        fi
    done
    [[ -n $got ]] || { echo "Could not fetch the source of $pkg" >&2; exit 1; }
    log "Unpacking $pkg $got"
    (cd "$src" && dpkg-source --no-check -x "${pkg}_${got#*:}.dsc" "$pkg" >/dev/null)
done

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
launcher=()
if command -v ccache >/dev/null; then
    # Paths relative to DEPS_DIR, so that a fresh checkout elsewhere hits the same cache entries.
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR=$deps CCACHE_NOHASHDIR=1
fi
rm -rf "$prefix"

build() {
    local name=$1 source=$2; shift 2
    log "Building $name"
    cmake -S "$source" -B "$deps/build/$name" "${generator[@]}" "${launcher[@]}" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
        -DBUILD_SHARED_LIBS=OFF "$@" > "$deps/build-$name.log" 2>&1 \
      && cmake --build "$deps/build/$name" -j "$jobs" >> "$deps/build-$name.log" 2>&1 \
      && cmake --install "$deps/build/$name" >> "$deps/build-$name.log" 2>&1 \
      || { tail -40 "$deps/build-$name.log" >&2; exit 1; }
}
rm -rf "$deps/build"

build libpng1.6 "$src/libpng1.6" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a
# SIMD needs nasm, and image decoding speed does not matter to the plug-in.
build libjpeg-turbo "$src/libjpeg-turbo" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
# JUCE's loader defines JPEG_INTERNALS, which needs the private header that Debian installs too.
install -m 644 "$src/libjpeg-turbo/jpegint.h" "$prefix/include/"
# JUCE includes jpeglib.h inside its own namespace after <windows.h>; its jconfig.h then skips the boolean
# typedef (rpcndr.h has one at global scope), so declare it always: it is the same unsigned char.
sed -i '/^#ifndef __RPCNDR_H__/{N;N;s/^#ifndef __RPCNDR_H__[^\n]*\n\(typedef unsigned char boolean;\)\n#endif/\1/}' "$prefix/include/jconfig.h"
grep -q '^typedef unsigned char boolean;' "$prefix/include/jconfig.h" || { echo "Unexpected jconfig.h" >&2; exit 1; }
build flac "$src/flac" -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF \
    -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF -DWITH_OGG=OFF -DWITH_STACK_PROTECTOR=OFF -DWITH_FORTIFY_SOURCE=OFF

build googletest "$gtest_src" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON

for lib in libpng16.a libjpeg.a libFLAC.a libgtest.a; do
    [[ -f $prefix/lib/$lib ]] || { echo "Missing $prefix/lib/$lib after the build" >&2; exit 1; }
done
rm -rf "$deps/build" "$src"
echo "$key" > "$prefix/.key"
log "Windows codec libraries are in $prefix"
