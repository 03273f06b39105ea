#!/usr/bin/env bash
# Runs COMMAND with Wine ready for the Windows build's programs: a fresh Wine prefix made here
# (and removed afterwards), its server kept running meanwhile so that each program starts
# quickly, WINEDEBUG=-all, the dummy sound driver unless SDL_AUDIODRIVER says otherwise, and a
# UTF-8 Unix locale (Wine names the files it makes in the Unix locale's charset).
# ARTPACK_WINE is the Wine loader for COMMAND to start programs with.
#   with_wine.sh [--required] [--as-nobody] COMMAND...
# Without Wine it exits 77 (CTest: skipped), or 1 with --required (ARTPACK_WINDOWS_TESTS=ON).
# --as-nobody: when run as root, COMMAND runs as nobody (whom file permissions stop), in a
# prefix of nobody's own.
set -euo pipefail
required=0 as_nobody=0
while [ $# -gt 0 ]; do
  case "$1" in
    --required) required=1; shift ;;
    --as-nobody) as_nobody=1; shift ;;
    *) break ;;
  esac
done

WINE=$(command -v wine64 || true)
[ -z "$WINE" ] && [ -x /usr/lib/wine/wine64 ] && WINE=/usr/lib/wine/wine64
if [ -z "$WINE" ]; then
  if [ "$required" = 1 ]; then
    echo "with_wine: no wine64 here (Debian: wine64, scripts/setup.sh --windows)" >&2
    exit 1
  fi
  echo "with_wine: no wine64 here: not run" >&2
  exit 77
fi

if [ "$as_nobody" = 1 ] && [ "$(id -u)" = 0 ]; then
  exec runuser -u nobody -- env HOME=/tmp "$0" $([ "$required" = 1 ] && echo --required) "$@"
fi

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/artpack-wine-XXXXXX")
export WINEPREFIX WINEDEBUG=-all ARTPACK_WINE=$WINE
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export LANG=C.UTF-8
unset LC_ALL DISPLAY
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
"$WINE" wineboot -i >/dev/null 2>&1 </dev/null || true
wineserver -w
# The server and Wine's own services (started by the first program, which they would outlive
# holding its output open) stay until cleanup: every program of COMMAND finds them running.
wineserver -p
"$WINE" wineboot >/dev/null 2>&1 </dev/null || true
status=0
"$@" || status=$?
exit $status
