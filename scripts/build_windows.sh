#!/usr/bin/env bash
# Cross-builds the program, the scripted runner and the unit tests for 64-bit Windows into
# FOLDER (default build/windows, inside the Linux build folder, so that a CI cache of build/
# keeps it): the libraries into FOLDER/deps by scripts/windows_deps.sh (its stamps are the
# cache), then the build itself with the MinGW-w64 toolchain and BUILD_TESTING=ON.
#   bash scripts/build_windows.sh [FOLDER]
# Gives FOLDER/release/kryla-artpack.exe (beside a copy of Artpack/),
# FOLDER/src/runner/artpack-runner.exe and the test programs listed in
# FOLDER/test_programs.txt. Optimised as the Linux build (-O2, where Release would be -O3:
# GCC 12 warns falsely of overflows inside the standard library's inline code at -O3, and the
# same level on both keeps their arithmetic alike). JOBS sets the parallel jobs (default: every core).
set -Eeuo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=$(realpath -m "${1:-$ROOT/build/windows}")
JOBS=${JOBS:-$(nproc)}
since() { awk -v a="$1" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }'; }

start=$(date +%s.%N)
JOBS=$JOBS bash "$ROOT/scripts/windows_deps.sh" "$OUT/deps"
deps_done=$(date +%s.%N)
cmake -S "$ROOT" -B "$OUT" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
  -DARTPACK_WINDOWS_DEPS="$OUT/deps" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
  -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DARTPACK_WERROR=ON >"$OUT/configure.log" ||
  { cat "$OUT/configure.log" >&2; exit 1; }
cmake --build "$OUT" -j"$JOBS"
for f in release/kryla-artpack.exe src/runner/artpack-runner.exe test_programs.txt; do
  [ -f "$OUT/$f" ] || { echo "build_windows: $OUT/$f was not built" >&2; exit 1; }
done
printf 'build_windows: libraries %s s, build %s s (-j%s) into %s\n' \
  "$(awk -v a="$start" -v b="$deps_done" 'BEGIN { printf "%.1f", b - a }')" "$(since "$deps_done")" \
  "$JOBS" "$OUT"
