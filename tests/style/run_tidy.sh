#!/usr/bin/env bash
# clang-tidy with the project's .clang-tidy over every source file of src/ in BUILD's
# compile_commands.json; fails on any finding.   run_tidy.sh SOURCE_ROOT BUILD [JOBS]
set -euo pipefail
root=$(cd "$1" && pwd) build=$2 jobs=${3:-$(nproc)}
command -v run-clang-tidy >/dev/null || { echo "run-clang-tidy not installed"; exit 77; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
# run-clang-tidy's own status does not count findings in headers reliably: read its output.
run-clang-tidy -quiet -p "$build" -j "$jobs" "$root/src/.*" >"$out" 2>&1 || true
if grep -E '(warning|error):' "$out" | sed 's/\x1b\[[0-9;]*m//g' | sort -u | grep .; then
  echo "clang-tidy: findings above"
  exit 1
fi
echo "clang-tidy: no findings in $(grep -c '"file"' "$build/compile_commands.json") files"
