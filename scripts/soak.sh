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
# AddressSanitizer holds freed memory back for a while (its quarantine, 256 MiB by default) to
# catch uses after free. Its small blocks lie scattered among the live ones, so the pages they
# leave behind stay resident: over a long run the resident figure creeps up towards the
# quarantine's size, while the program's own heap stays where it was. A quarantine of 1 MiB
# keeps that creep to a few per cent and still catches a use shortly after the free (the tests
# and the fuzzers run with the default one); free memory goes back to the system twice a
# second. The breakdown printed at the end shows where the memory lives.
export ASAN_OPTIONS="quarantine_size_mb=1:allocator_release_to_os_interval_ms=500${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan_suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
start=$(date +%s)
"$BUILD/src/runner/artpack-soak" --events "$EVENTS" --seed "$SEED" --max-rss-growth 10 \
  --memory-report 100000
echo "soak: $(( $(date +%s) - start )) s"
