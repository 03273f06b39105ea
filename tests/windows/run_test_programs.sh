#!/usr/bin/env bash
# Runs the Windows build's test programs under FOLDER (a folder of tests/, as listed in the
# build's test_programs.txt) with Wine, each in its own build folder as CTest runs the Linux
# ones; fails when any fails, or when none is listed there. A program that Wine saw crash may
# still end with status 0 (Wine's debugger reports it): each must also print GoogleTest's
# closing lines, with nothing failed.
#   run_test_programs.sh WINDOWS_BUILD FOLDER     (inside with_wine.sh: ARTPACK_WINE)
set -uo pipefail
BUILD=$1 FOLDER=$2
mapfile -t programs < <(grep -F "/tests/$FOLDER/" "$BUILD/test_programs.txt")
if [ ${#programs[@]} -eq 0 ]; then
  echo "run_test_programs: no test program of tests/$FOLDER in $BUILD/test_programs.txt" >&2
  exit 1
fi
failed=()
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for exe in "${programs[@]}"; do
  echo "=== $(basename "$exe")"
  status=0
  (cd "$(dirname "$exe")" && "$ARTPACK_WINE" "$exe") 2>&1 | tee "$out" || status=$?
  if [ "$status" != 0 ]; then
    failed+=("$(basename "$exe") (status $status)")
  elif ! grep -q '^\[==========\] .* ran\.' "$out" || ! grep -q '^\[  PASSED  \]' "$out" ||
    grep -q '^\[  FAILED  \]' "$out"; then
    failed+=("$(basename "$exe") (no clean end)")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "run_test_programs: failed under Wine: ${failed[*]}" >&2
  exit 1
fi
