#!/usr/bin/env bash
# Runs a cross-built Windows program under wine64 in a private prefix (made on first use), under Xvfb
# when no display is set. The Windows build uses it as CMake's cross-compiling emulator, so ctest and
# test discovery run the Windows test programs through it.
#
# Usage: scripts/run_with_wine.sh --prefix WINEPREFIX PROGRAM.exe [ARGS...]
set -euo pipefail

if [[ ${1:-} == --prefix ]]; then
    export WINEPREFIX=$2
    shift 2
fi
: "${WINEPREFIX:?set WINEPREFIX or pass --prefix}"
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko install prompt: nothing here needs .NET or the HTML engine.
export WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
export WINEARCH=win64

wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

if [[ -z ${DISPLAY:-} ]]; then
    # One server for this program only: wait for its wine processes before the display goes away.
    exec xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '"$0" "$@"; s=$?; "'"$wineserver"'" -w; exit $s' "$0" --prefix "$WINEPREFIX" "$@"
fi

mkdir -p "$(dirname "$WINEPREFIX")"
(
    flock 9
    if [[ ! -f $WINEPREFIX/system.reg ]]; then
        "$wine" wineboot --init >/dev/null 2>&1 || true
        "$wineserver" -w
        [[ -f $WINEPREFIX/system.reg ]] || { echo "Could not create the Wine prefix $WINEPREFIX" >&2; exit 1; }
    fi
) 9>"$WINEPREFIX.lock"

# The output goes through files: Wine's background services inherit the program's standard handles and
# outlive it, so a pipe would stay open until the server shuts down. Windows programs end their lines
# with CR LF; the readers of this output (test discovery) expect LF.
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
run() {
    status=0
    "$wine" "$@" >"$out" 2>"$err" </dev/null || status=$?
}
run "$@"
# Under load Wine now and then fails to start a program at all: it ends at once, writing nothing. Every
# program run here writes something before it can fail, so such a run is tried once more.
if ((status != 0)) && [[ ! -s $out && ! -s $err ]]; then
    echo "run_with_wine: $1 ended with status $status before writing anything; trying once more" >&2
    run "$@"
fi
tr -d '\r' <"$out"
tr -d '\r' <"$err" >&2
exit $status
