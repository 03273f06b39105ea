#!/usr/bin/env bash
# Configures build/ (RelWithDebInfo) and builds. With --test: everything, tests and benchmarks
# included; without: the program alone.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--test" ]; then
  bash scripts/setup.sh --test
  # The Windows build and its tests under Wine belong to the test command: without the
  # cross tools or Wine they fail rather than skip. Installed here, before any test starts,
  # so that none (windows.os_seam) runs while the Windows build's own set-up still installs.
  bash scripts/setup.sh --windows
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DARTPACK_WERROR=ON \
    -DARTPACK_WINDOWS_TESTS=ON >/dev/null
  cmake --build build -j"$(nproc)"
else
  bash scripts/setup.sh
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(nproc)" --target kryla-artpack
fi
