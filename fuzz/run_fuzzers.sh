#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz/) and runs each for a given time, then
# writes a summary: executions per second, coverage edges, crashes, CPU seconds used.
#   bash fuzz/run_fuzzers.sh [seconds per target] [target ...]
# FUZZ_JOBS=N runs N targets at once (default 1, one after the other); concurrent runs are
# niced and get a longer per-input timeout, since they share the cores.
# New inputs found go to out/fuzz/<target>/corpus (the committed seeds stay as they are);
# crashing inputs go to out/fuzz/<target>/ — copy each one into fuzz/regressions/<target>/
# once it is fixed, so that the test command replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-60}"
shift || true
ALL=(picture_png picture_jpeg picture_gif picture_bmp gif_lzw exif mp3 module name_order utf8)
if [ $# -gt 0 ]; then TARGETS=("$@"); else TARGETS=("${ALL[@]}"); fi

bash scripts/setup.sh --fuzz
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DARTPACK_FUZZ=ON -DARTPACK_BENCHMARKS=OFF \
  "-DARTPACK_PARTS=src/resources;src/toolkit;src/media;src/audio;fuzz" >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${TARGETS[@]/#/fuzz_}" >/dev/null

declare -A DICT=([picture_png]=png [picture_jpeg]=jpeg [picture_gif]=gif [picture_bmp]=bmp [gif_lzw]=gif
                 [exif]=exif [mp3]=mp3 [module]=module)
declare -A MAXLEN=([module]=65536 [mp3]=16384)
JOBS="${FUZZ_JOBS:-1}"
TIMEOUT=20; NICE=0
if [ "$JOBS" -gt 1 ]; then TIMEOUT=$(( 20 * JOBS )); NICE=19; fi
SUMMARY=out/fuzz/summary.txt
mkdir -p out/fuzz

fuzz_one() {
  local t="$1" work="out/fuzz/$1"
  mkdir -p "$work/corpus"
  local args=(-max_total_time="$SECONDS_EACH" -print_final_stats=1 -timeout="$TIMEOUT"
        -rss_limit_mb=2560
        -artifact_prefix="$work/" -max_len="${MAXLEN[$t]:-65536}")
  [ -n "${DICT[$t]:-}" ] && args+=(-dict="fuzz/dict/${DICT[$t]}.dict")
  local seeds=(fuzz/corpus/$t)
  [ -d "fuzz/regressions/$t" ] && seeds+=("fuzz/regressions/$t")
  echo "fuzz: $t for ${SECONDS_EACH}s" >&2
  ASAN_OPTIONS=detect_leaks=1 /usr/bin/time -o "$work/cpu.txt" -f "%U %S" \
    nice -n "$NICE" "build-fuzz/fuzz/fuzz_$t" "${args[@]}" "$work/corpus" "${seeds[@]}" \
    > "$work/log.txt" 2>&1 || true
}

summarise_one() {
  local t="$1" work="out/fuzz/$1"
  local rate edges crashes cpu
  rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$work/log.txt" | grep -o '[0-9]*$' || echo 0)
  edges=$(grep -o 'cov: [0-9]*' "$work/log.txt" | tail -1 | grep -o '[0-9]*' || echo 0)
  # Inputs written by this run for a fault (crash-, leak-, timeout-, oom-); a slow-unit- is
  # only an input that took long, which concurrent runs make common.
  crashes=$(grep -cE 'Test unit written to .*/(crash|leak|timeout|oom)-' "$work/log.txt" || true)
  cpu=$(awk 'NF==2 && $1+0==$1 {printf "%d", $1+$2}' "$work/cpu.txt" 2>/dev/null || echo 0)
  printf "%-14s %8s %8s %10s %8s %8s %s\n" "$t" "$SECONDS_EACH" "${cpu:-0}" "$rate" "$edges" \
    "$crashes" "$work/log.txt" >> "$SUMMARY"
}

running=0
for t in "${TARGETS[@]}"; do
  fuzz_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$JOBS" ]; then wait -n || true; running=$((running - 1)); fi
done
wait || true
printf "%-14s %8s %8s %10s %8s %8s %s\n" target seconds cpu_s execs/s edges crashes log > "$SUMMARY"
for t in "${TARGETS[@]}"; do summarise_one "$t"; done
cat "$SUMMARY"
