#!/usr/bin/env bash
# Runs the cross-built presenter under Wine on its own Xvfb, from a folder holding the .exe
# beside a copy of content/Artpack (the program loads Artpack/... from its working folder), in
# a fresh Wine prefix. After SECONDS it takes a screenshot of the screen, lists the X windows
# Wine made and, with an x11probe (tests/sdl, from the Linux build), compares the main
# window's X shape with the skin's outline; then it ends Wine.
#   bash tools/windows/run_under_wine.sh [EXE] [OUT_DIR] [SECONDS]
# EXE defaults to build-win/release/kryla-artpack.exe, OUT_DIR to build-win/wine-run (it gets
# shot.png, windows.txt, shape.txt and the program's output), SECONDS to 40 (the first start
# makes the prefix, some 30 s). X11PROBE names the probe (default build/tests/sdl/x11probe).
set -euo pipefail
INSIDE=
if [ "${1:-}" = --inside ]; then INSIDE=--inside; shift; fi
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
EXE=$(realpath "${1:-$ROOT/build-win/release/kryla-artpack.exe}")
OUT=$(realpath -m "${2:-$ROOT/build-win/wine-run}")
WAIT=${3:-40}
PROBE=${X11PROBE:-$ROOT/build/tests/sdl/x11probe}
WINE=$(command -v wine64 || command -v wine)

if [ -z "$INSIDE" ]; then
  rm -rf "$OUT"
  mkdir -p "$OUT/folder"
  cp "$EXE" "$OUT/folder/"
  cp -r "$ROOT/content/Artpack" "$OUT/folder/"
  WINEPREFIX=$(mktemp -d)
  trap 'rm -rf "$WINEPREFIX"' EXIT
  export WINEPREFIX WINEDEBUG=-all SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$OUT/sound.raw"
  cd "$OUT/folder"
  status=0
  xvfb-run -a -s "-screen 0 1024x768x24" bash "$ROOT/tools/windows/run_under_wine.sh" --inside "$EXE" "$OUT" "$WAIT" || status=$?
  echo "screenshot: $OUT/shot.png"
  exit $status
fi

look() {
  local out=$1 probe=$2 skin=$3
  import -window root "$out/shot.png"
  xwininfo -root -tree > "$out/windows.txt"
  # The main window: the one of the skin's size (800 x 599).
  local id
  id=$(sed -n 's/^ *\(0x[0-9a-f]*\) "\[KRYLA Artpack #2\]".* 800x599+.*/\1/p' "$out/windows.txt" | head -1)
  echo "main window: ${id:-none}"
  [ -n "$id" ] && [ -x "$probe" ] || return 0
  "$probe" shape "$((id))" bounding > "$out/shape.txt"
  /usr/bin/python3 - "$out/shape.txt" "$skin" <<'PY'
import sys
import numpy as np
from PIL import Image
rects = [tuple(map(int, l.split())) for l in open(sys.argv[1]) if l.strip()]
skin = np.asarray(Image.open(sys.argv[2]).convert("RGB")).astype(np.uint32)[:599]
want = ((skin[..., 0] << 16) | (skin[..., 1] << 8) | skin[..., 2]) != 0xFF00FF
got = np.zeros(want.shape, bool)
for x, y, w, h in rects:
    got[y:y + h, x:x + w] = True
diff = int((got != want).sum())
print(f"X shape: {len(rects)} rectangles, {int(got.sum())} pixels; "
      f"the skin's outline {int(want.sum())} pixels; {diff} pixels differ")
sys.exit(1 if diff else 0)
PY
}

# On the Xvfb (this script again, with --inside): start the program, look, end Wine.
if [ -n "$INSIDE" ]; then
  cd "$OUT/folder"
  "$WINE" kryla-artpack.exe > "$OUT/program.txt" 2>&1 &
  sleep "$WAIT"
  status=0
  look "$OUT" "$PROBE" "$ROOT/assets/skin.bmp" || status=$?
  wineserver -k || true
  wait || true
  exit $status
fi
