#!/usr/bin/env bash
# Installs what is needed (test tools included), builds everything, and runs every test. Tests
# that need a real X display start their own Xvfb (and openbox where a window manager is
# needed). Then the whole program (the scripted runner and its scenarios), the decoders and the
# audio engine run again under AddressSanitizer, LeakSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh --test
export SDL_AUDIODRIVER=dummy
# In a Wayland session the program would take the desktop's compositor over the tests' Xvfb;
# the Wayland tests start a compositor of their own and name it themselves.
unset WAYLAND_DISPLAY WAYLAND_SOCKET
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
(cd build && ctest --output-on-failure -j2 --timeout 300 "$@")

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DARTPACK_SANITIZE=ON \
  -DBUILD_TESTING=ON -DARTPACK_BENCHMARKS=OFF \
  -DARTPACK_PARTS="src/resources;src/toolkit;src/media;src/audio;src/player;src/decor;src/main;src/viewers;src/runner;tests/support;tests/runner;tests/media;tests/audio;tests/scenario;fuzz" \
  >/dev/null
cmake --build build-asan -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Peak memory is measured in the plain build: the sanitizer keeps freed memory on purpose.
(cd build-asan && ctest --output-on-failure -j2 --timeout 600 -R '^(audio|media|scenario|fuzz|runner)\.' -E '^scenario\.picture_memory$')
# A tour of every window of the whole program, which must end with status 0 (no leak).
tour=build-asan/tour
rm -rf "$tour" && mkdir -p "$tour"
cp -r content/Artpack "$tour/"
printf '%s\n' 'advance 1500' 'click 660 338' 'advance 300' 'click 390 330' 'advance 300' \
  'key Right' 'advance 200' 'key Esc' 'advance 200' 'click 735 338' 'advance 300' \
  'click 390 330' 'advance 300' 'key Down' 'wheel 500 400 -2' 'key Esc' 'advance 200' \
  'click 700 340' 'advance 300' 'key Down' 'key Return' 'advance 500' 'click 725 243' \
  'advance 200' 'click 764 340' 'advance 1000' 'state' 'quit' |
  build-asan/src/runner/artpack-runner --program-folder "$tour" --workdir "$tour" >/dev/null
echo "the whole program under AddressSanitizer and LeakSanitizer: status 0"
