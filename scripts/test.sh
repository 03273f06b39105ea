#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test. Tests that need a real X display
# start their own Xvfb (and openbox where a window manager is needed). The decoders and the
# audio engine, which read untrusted files, are tested again under AddressSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export SDL_AUDIODRIVER=dummy
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
(cd build && ctest --output-on-failure -j2 --timeout 300 "$@")

cmake -S . -B build-asan -DARTPACK_SANITIZE=ON -DARTPACK_BENCHMARKS=OFF \
  -DARTPACK_PARTS="src/resources;src/toolkit;src/media;src/audio;tests/media;tests/audio;fuzz" >/dev/null
cmake --build build-asan -j"$(nproc)"
(cd build-asan && ctest --output-on-failure -j2 --timeout 600 -R '^(audio|media|fuzz)\.')
