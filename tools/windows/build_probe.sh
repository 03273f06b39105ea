#!/usr/bin/env bash
# Builds the Windows libraries (scripts/windows_deps.sh, cached), cross-builds the probe against
# them, checks that it needs only Windows' own DLLs, and runs it under Wine on its own Xvfb
# with a fresh Wine prefix.
#   bash tools/windows/build_probe.sh [PREFIX]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
PREFIX=$(realpath -m "${1:-$ROOT/build-win/deps}")
BUILD=$ROOT/build-win/probe
bash "$ROOT/scripts/windows_deps.sh" "$PREFIX"
cmake -S "$ROOT/tools/windows" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" -DARTPACK_WINDOWS_DEPS="$PREFIX" >/dev/null
cmake --build "$BUILD"
EXE=$BUILD/probe.exe

# Only DLLs every Windows has: no MinGW runtime, no library DLL.
dlls=$(x86_64-w64-mingw32-objdump -p "$EXE" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
echo "probe.exe imports: $(echo $dlls)"
allowed='^(kernel32|user32|gdi32|winmm|imm32|ole32|oleaut32|version|setupapi|shell32|shlwapi|advapi32|rpcrt4|dinput8|msvcrt|ucrtbase|api-ms-win-crt-[a-z0-9-]+)\.dll$'
bad=$(echo "$dlls" | grep -Ev "$allowed" || true)
if [ -n "$bad" ]; then
  echo "build_probe: probe.exe needs DLLs Windows does not have: $bad" >&2
  exit 1
fi

WINEPREFIX=$(mktemp -d)
trap 'rm -rf "$WINEPREFIX"' EXIT
export WINEPREFIX WINEDEBUG=-all
# The first start makes the prefix; Wine's own processes end before Xvfb does.
xvfb-run -a -s "-screen 0 1024x768x24" \
  bash -c 'status=0; wine "$1" || status=$?; wineserver -k; exit $status' probe "$EXE"
