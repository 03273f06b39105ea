#!/usr/bin/env bash
# The long desktop soak: the real program under seeded random input on its own Xvfb, under
# each window manager of the test matrix in turn and under none, checked after every step
# against the scripted runner (tests/desktop_soak/desktop_soak.py). Stops at the first failure.
#   bash scripts/desktop_soak.sh [minutes (default 10)] [seed (default 1)]
set -euo pipefail
cd "$(dirname "$0")/.."
MINUTES="${1:-10}"
SEED="${2:-1}"
B=build
[ -f "$B/CMakeCache.txt" ] || bash scripts/build.sh
cmake --build "$B" -j"$(nproc)" --target kryla-artpack artpack-runner shape_harness x11probe >/dev/null
export SDL_AUDIODRIVER=dummy ARTPACK_RUNNER="$PWD/$B/src/runner/artpack-runner"
XDG_RUNTIME_DIR="$(mktemp -d)"
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
for wm in nowm openbox fluxbox icewm xfwm4; do
  xvfb-run -a -s "-screen 0 1024x768x24 -noreset" /usr/bin/python3 tests/desktop_soak/desktop_soak.py \
    "$wm" $((MINUTES * 60)) "$SEED" "$PWD/$B/release/kryla-artpack" "$PWD/$B/tests/sdl/shape_harness" \
    "$PWD/$B/tests/sdl/x11probe" "$PWD/assets/skin.bmp"
done
