#!/usr/bin/python3
"""Shows that the artwork checks catch real faults: each case copies the artwork to a temporary
folder, breaks one thing, and expects its check group to fail; the untouched copy must pass."""
import os
import shutil
import struct
import sys
import tempfile

import numpy as np
from PIL import Image

import check_artwork

COPIED = ["assets", "content/Artpack/GFX", "content/Artpack/ASCII",
          "src/resources/release_texts.h"]


def bmp_poke(path, x, y, bgr):
    data = bytearray(open(path, "rb").read())
    off = struct.unpack_from("<I", data, 10)[0]
    w, h = struct.unpack_from("<ii", data, 18)
    stride = (w * 3 + 3) & ~3
    pos = off + (h - 1 - y) * stride + x * 3
    data[pos:pos + 3] = bytes(bgr)
    open(path, "wb").write(data)


def bmp_field(path, offset, fmt, value):
    data = bytearray(open(path, "rb").read())
    struct.pack_into(fmt, data, offset, value)
    open(path, "wb").write(data)


def png_edit(path, fn):
    im = Image.open(path)
    px = np.array(im)
    fn(px)
    Image.fromarray(px, im.mode).save(path)


def drop_last_frame(path, frame_w):
    im = Image.open(path)
    im.crop((0, 0, im.width - frame_w, im.height)).save(path)


def rectangle_skin(path):
    """Every pixel opaque except the top and bottom rows: a plain rectangle."""
    data = bytearray(open(path, "rb").read())
    off = struct.unpack_from("<I", data, 10)[0]
    for y in range(1, 599):
        row = off + (599 - y) * 2400
        for x in range(800):
            if data[row + 3 * x:row + 3 * x + 3] == b"\xff\x00\xff":
                data[row + 3 * x:row + 3 * x + 3] = b"\x10\x10\x10"
    open(path, "wb").write(data)
    for x in range(800):
        bmp_poke(path, x, 0, (255, 0, 255))


def marquee_117(path):
    s = open(path).read().replace("Stay tuned!", "Stay tuned")
    open(path, "w").write(s)


CASES = [
    ("skin", "magenta in the list area", lambda r: bmp_poke(r + "/assets/skin.bmp", 700, 150,
                                                           (255, 0, 255))),
    ("skin", "a run-length compressed header", lambda r: bmp_field(r + "/assets/skin.bmp", 30,
                                                                  "<I", 1)),
    ("skin", "a 32-bit header", lambda r: bmp_field(r + "/assets/skin.bmp", 28, "<H", 32)),
    ("skin", "bottom row not all key colour", lambda r: bmp_poke(r + "/assets/skin.bmp", 400,
                                                                599, (0, 0, 0))),
    ("skin", "a rectangular outline", lambda r: rectangle_skin(r + "/assets/skin.bmp")),
    ("panels", "upper panel differs from the skin",
     lambda r: bmp_poke(r + "/assets/panel_upper.bmp", 300, 150, (1, 2, 3))),
    ("buttons", "lit pause no lighter", lambda r: shutil.copy(r + "/assets/btn_pause.png",
                                                              r + "/assets/btn_pause_h.png")),
    ("strips", "a seam on frame 3 of winani",
     lambda r: png_edit(r + "/assets/strip_winani.png", lambda p: p.__setitem__((23, 3 * 49 + 10),
                                                                                (255, 255, 0)))),
    ("strips", "a frame missing from iani", lambda r: drop_last_frame(r + "/assets/strip_iani.png",
                                                                      25)),
    ("small", "half-transparent cursor pixel",
     lambda r: png_edit(r + "/assets/cursor_on.png", lambda p: p.__setitem__((5, 2, 3), 128))),
    ("small", "a stray opaque cursor pixel at the bottom-left",
     lambda r: png_edit(r + "/assets/cursor_off.png", lambda p: p.__setitem__((31, 1), (9, 9, 20, 255)))),
    ("small", "arrow without key colour at bottom-left",
     lambda r: bmp_poke(r + "/assets/arrow_next.bmp", 0, 42, (0, 0, 0))),
    ("small", "pink fringe on an arrow",
     lambda r: bmp_poke(r + "/assets/arrow_last_hl.bmp", 20, 10, (200, 60, 200))),
    ("content", "no animated GIF", lambda r: os.remove(r + "/content/Artpack/GFX/tunnel.gif")),
    ("content", "the special name present",
     lambda r: shutil.copy(r + "/content/Artpack/GFX/plasma.png",
                           r + "/content/Artpack/GFX/Pello-Drumfire.png")),
    ("texts", "a marquee of 117 characters",
     lambda r: marquee_117(r + "/src/resources/release_texts.h")),
]


def copy_tree(src, dst):
    for rel in COPIED:
        s, d = os.path.join(src, rel), os.path.join(dst, rel)
        os.makedirs(os.path.dirname(d), exist_ok=True)
        (shutil.copytree if os.path.isdir(s) else shutil.copy)(s, d)


def quiet_run(group, root):
    devnull = open(os.devnull, "w")
    old, sys.stdout = sys.stdout, devnull
    try:
        return check_artwork.run(group, root)
    finally:
        sys.stdout = old


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
    passed, failed = 0, 0
    with tempfile.TemporaryDirectory() as tmp:
        base = os.path.join(tmp, "clean")
        copy_tree(root, base)
        for group in sorted({g for g, _, _ in CASES}):
            ok = not quiet_run(group, base).failed
            print(("ok  " if ok else "BAD ") + f"untouched copy passes '{group}'")
            passed, failed = passed + ok, failed + (not ok)
        for i, (group, what, breakit) in enumerate(CASES):
            case = os.path.join(tmp, f"case{i}")
            shutil.copytree(base, case)
            breakit(case)
            caught = bool(quiet_run(group, case).failed)
            print(("ok  " if caught else "BAD ") + f"'{group}' catches: {what}")
            passed, failed = passed + caught, failed + (not caught)
            shutil.rmtree(case)
    print(f"{passed} passed, {failed} failed")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
