#!/usr/bin/env bash
# The long soak: the whole program under seeded random input over every window, against
# content that breaks and vanishes, with its invariants checked after every event; fails when
# the memory in use over the last 10,000 events (median of samples every 100) is more than
# 10 % above that over the first 10,000.
#   bash scripts/soak.sh [events (default 1000000)] [seed (default 1)] [build folder (default build)]
# With a sanitizer build folder (e.g. build-asan) it runs under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
EVENTS="${1:-1000000}"
SEED="${2:-1}"
BUILD="${3:-build}"
[ -f "$BUILD/CMakeCache.txt" ] || bash scripts/build.sh
cmake --build "$BUILD" -j"$(nproc)" --target artpack-soak >/dev/null
export SDL_AUDIODRIVER=dummy
# AddressSanitizer holds up to 256 MiB of freed memory back (its quarantine) by default and
# keeps freed memory of each size class to itself; how much of that is resident says nothing
# of the program's own memory. Keep the quarantine small and let free memory go back to the
# system, so that the memory figures above mean the same under the sanitizers as without them.
export ASAN_OPTIONS="quarantine_size_mb=16:allocator_release_to_os_interval_ms=500${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan_suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
start=$(date +%s)
"$BUILD/src/runner/artpack-soak" --events "$EVENTS" --seed "$SEED" --max-rss-growth 10
echo "soak: $(( $(date +%s) - start )) s"
