#!/usr/bin/env bash
# Cross-compiles the Win32 side of the toolkit's operating-system seam (src/toolkit/os/*_win32.cpp)
# with MinGW-w64, warnings as errors, links it into os_seam_test.exe and, where Wine is
# installed, runs that in a fresh Wine prefix.
#   bash tools/windows/check_os_seam.sh [BUILD FOLDER]      (default build-win/os-seam)
# Exits 77 when the cross compiler or Wine is missing (CTest counts it as skipped).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
OUT=$(realpath -m "${1:-$ROOT/build-win/os-seam}")
CXX=x86_64-w64-mingw32-g++-posix
if ! command -v "$CXX" >/dev/null; then
  echo "check_os_seam: $CXX not found (Debian: g++-mingw-w64-x86-64-posix)" >&2
  exit 77
fi
mkdir -p "$OUT"
flags=(-std=c++20 -O1 -Wall -Wextra -Wpedantic -Werror -I"$ROOT/src")
objects=()
for source in "$ROOT"/src/toolkit/os/*_win32.cpp "$ROOT/src/toolkit/name_order.cpp" \
              "$ROOT/tools/windows/os_seam_test.cpp"; do
  object=$OUT/$(basename "${source%.cpp}").o
  "$CXX" "${flags[@]}" -c "$source" -o "$object"
  objects+=("$object")
done
# Every os/ service has its Win32 file.
for header in "$ROOT"/src/toolkit/os/*.h; do
  service=$(basename "${header%.h}")
  [ "$service" = win32 ] && continue
  if [ ! -f "$ROOT/src/toolkit/os/${service}_win32.cpp" ]; then
    echo "check_os_seam: src/toolkit/os/$service.h has no ${service}_win32.cpp" >&2
    exit 1
  fi
done
EXE=$OUT/os_seam_test.exe
"$CXX" -static -static-libgcc -static-libstdc++ -o "$EXE" "${objects[@]}"
echo "check_os_seam: compiled ${#objects[@]} files into $EXE"

WINE=$(command -v wine64 || true)
[ -z "$WINE" ] && [ -x /usr/lib/wine/wine64 ] && WINE=/usr/lib/wine/wine64
if [ -z "$WINE" ]; then
  # Compiled but not run: not a pass (CTest counts it as skipped).
  echo "check_os_seam: no Wine here, os_seam_test.exe not run" >&2
  exit 77
fi
WINEPREFIX=$(mktemp -d)
trap 'WINEPREFIX=$WINEPREFIX wineserver -k >/dev/null 2>&1 || true; rm -rf "$WINEPREFIX"' EXIT
export WINEPREFIX WINEDEBUG=-all
# Wine names the files it makes for the program in the charset of the Unix locale: UTF-8.
export LANG=C.UTF-8
unset LC_ALL
# The prefix is made first, so that its folders exist when the test writes in its temporary one.
"$WINE" wineboot -i >/dev/null 2>&1 || true
wineserver -w
"$WINE" "$EXE"
