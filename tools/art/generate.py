#!/usr/bin/python3
"""Regenerates all artwork of KRYLA Artpack #2, byte for byte the same on every run.

    /usr/bin/python3 tools/art/generate.py [--out DIR]

Writes assets/, content/Artpack/GFX/, content/Artpack/ASCII/, docs/artwork/ and the desktop
icons in packaging/icons/ under DIR (the repository by default) and a sha256 manifest of everything written, tools/art/manifest.sha256.
"""
import argparse
import hashlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.dont_write_bytecode = True      # keep the tree free of __pycache__
sys.path.insert(0, HERE)

from artlib import skin, strips, ui, gfx, textart, docs  # noqa: E402
from artlib import imageio as io  # noqa: E402
from artlib.layout import PANEL_LOWER, PANEL_UPPER, SPRITES  # noqa: E402


def build_assets(out):
    a = out + "/assets/"
    written = []

    def bmp(name, px):
        io.save_bmp24(a + name, px)
        written.append(a + name)

    def png(name, img):
        io.save_png(a + name, img)
        written.append(a + name)

    c, _ = skin.render()
    bmp("skin.bmp", c.px)
    for name, (x, y, w, h) in (("panel_lower.bmp", PANEL_LOWER), ("panel_upper.bmp", PANEL_UPPER)):
        bmp(name, c.px[y:y + h, x:x + w])

    buttons = ui.transport_pictures(c)
    for name, (normal, lit) in buttons.items():
        png(f"btn_{name}.png", normal.image())
        png(f"btn_{name}_h.png", lit.image())

    frames = {name: strips.BUILDERS[name](c) for name in SPRITES}
    for name, fr in frames.items():
        png(f"strip_{name}.png", strips.strip(fr).image())

    cursors = [("cursor_off", ui.cursor(ui.P.TEAL)), ("cursor_on", ui.cursor(ui.P.RED))]
    for name, img in cursors:
        png(name + ".png", img)

    icons = [ui.icon(s) for s in (16, 32, 64)]
    for ic in icons:
        png(f"mainicon_{ic.w}.png", ic.image())

    arrows = []
    for name, direction, lit in (("arrow_last", "last", False), ("arrow_next", "next", False),
                                 ("arrow_last_hl", "last", True), ("arrow_next_hl", "next", True)):
        px = ui.arrow(direction, lit)
        bmp(name + ".bmp", px)
        arrows.append((name, px))
    return written, dict(skin=c, buttons=buttons, frames=frames, cursors=cursors, icons=icons,
                         arrows=arrows)


DESKTOP_ICON_SIZES = (16, 32, 48, 64, 128, 256)


def build_desktop_icons(out):
    """The menu and task-bar icons installed into the hicolor theme, one file per size."""
    written = []
    for size in DESKTOP_ICON_SIZES:
        path = f"{out}/packaging/icons/kryla-artpack-{size}.png"
        io.save_png(path, ui.icon(size).image())
        written.append(path)
    return written


def manifest(out, paths):
    lines = []
    for p in sorted(set(paths)):
        with open(p, "rb") as f:
            digest = hashlib.sha256(f.read()).hexdigest()
        lines.append(f"{digest}  {os.path.relpath(p, out)}\n")
    path = out + "/tools/art/manifest.sha256"
    io.write_bytes(path, "".join(lines).encode())
    return path


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=ROOT, help="folder to write into (default: the repository)")
    args = ap.parse_args()
    out = os.path.abspath(args.out)
    written, made = build_assets(out)
    gfx_paths = gfx.build(out)
    ascii_paths = textart.build(out, ROOT)
    written += gfx_paths + ascii_paths + build_desktop_icons(out)
    written += docs.build(out, made["skin"].px, made["frames"], made["arrows"], made["cursors"],
                          made["buttons"], made["icons"], gfx_paths, ascii_paths)
    m = manifest(out, written)
    print(f"wrote {len(written)} files; manifest {os.path.relpath(m, out)}")


if __name__ == "__main__":
    main()
