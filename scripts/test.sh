#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test. Tests that need a real X display
# start their own Xvfb (and openbox where a window manager is needed).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export SDL_AUDIODRIVER=dummy
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
cd build
ctest --output-on-failure -j2 --timeout 300 "$@"
