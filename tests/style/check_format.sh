#!/usr/bin/env bash
# Every C++ file under src/ as .clang-format lays it out; lists the files that are not.
#   check_format.sh SOURCE_ROOT
set -euo pipefail
cd "$1"
command -v clang-format >/dev/null || { echo "clang-format not installed"; exit 77; }
bad=()
while IFS= read -r -d '' f; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done < <(find src -name '*.cpp' -print0 -o -name '*.h' -print0)
if [ ${#bad[@]} -gt 0 ]; then
  printf 'not as .clang-format lays it out (clang-format -i FILE):\n'
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "format: every file under src/ as .clang-format lays it out"
