#!/usr/bin/python3
"""Checks the program's artwork and the demo content: sizes, formats, frame counts, key colour,
strip borders and the release texts.

    check_artwork.py GROUP [ROOT]     GROUP: skin panels buttons strips small content texts

ROOT is the repository (default: the current folder). Prints one line per failed check and a
closing 'N passed, N failed' line; exits 1 when a check failed.
"""
import os
import re
import sys

import numpy as np
from PIL import Image

from artwork_files import BmpInfo, PngInfo, COLOUR_TYPES, KEY, jpeg_markers, key_mask, \
    components, row_runs

SKIN = "assets/skin.bmp"
PANELS = {"assets/panel_lower.bmp": (157, 473, 467, 126),
          "assets/panel_upper.bmp": (151, 0, 478, 200)}
BUTTONS = {"prev": (668, 236, 18, 15), "play": (687, 236, 11, 15), "pause": (698, 236, 9, 15),
           "stop": (709, 236, 11, 15), "next": (721, 236, 18, 15)}
PLAY_LIT_X = 688
STRIPS = {"iani": (707, 266, 25, 44, 31), "light": (325, 489, 47, 25, 2),
          "winani": (53, 438, 49, 24, 20), "winani2": (49, 391, 54, 32, 38)}
# Places that lie inside the window: controls, sprites, hot-spots, the preview's frame.
INSIDE = {
    "spectrum": (634, 47, 129, 57), "list": (640, 116, 133, 88), "now playing": (672, 215, 98, 12),
    "volume": (650, 255, 100, 3), "transport": (668, 236, 71, 15), "minimise": (747, 240, 14, 16),
    "close": (763, 241, 12, 14), "GFX": (648, 324, 29, 25), "SFX": (688, 328, 23, 25),
    "ASCII": (720, 328, 33, 22), "about": (755, 328, 18, 25), "s1": (88, 234, 21, 14),
    "s2": (673, 496, 10, 16), "s3": (78, 506, 7, 12), "preview frame": (150, 193, 480, 287),
    **{name: v[:4] for name, v in STRIPS.items()},
}
BLACK_PLACES = {"list": (640, 116, 133, 88), "now playing": (672, 215, 98, 12)}
ARROWS = ["arrow_last", "arrow_next", "arrow_last_hl", "arrow_next_hl"]


class Checks:
    def __init__(self, root):
        self.root = root
        self.passed = 0
        self.failed = []

    def path(self, rel):
        return os.path.join(self.root, rel)

    def check(self, ok, what):
        if ok:
            self.passed += 1
        else:
            self.failed.append(what)
            print("FAIL:", what)
        return ok


def crop(px, x, y, w, h):
    return px[y:y + h, x:x + w]


def lum(px):
    return float(np.asarray(px, np.float64)[..., :3].mean())


def bmp24(c, rel, w, h):
    """A 24-bit uncompressed bottom-up BMP of the given size; returns its pixels or None."""
    if not c.check(os.path.isfile(c.path(rel)), f"{rel} exists"):
        return None
    b = BmpInfo(c.path(rel))
    ok = all([c.check((b.width, abs(b.height)) == (w, h), f"{rel} is {w}x{h}, not "
                      f"{b.width}x{abs(b.height)}"),
              c.check(b.bpp == 24, f"{rel} has 24 bits per pixel, not {b.bpp}"),
              c.check(b.compression == 0, f"{rel} is uncompressed (BI_RGB), not {b.compression}"),
              c.check(b.header_size == 40 and b.planes == 1, f"{rel} has a plain info header"),
              c.check(b.bottom_up, f"{rel} stores its rows bottom-up"),
              c.check(b.complete, f"{rel} holds all its pixel rows")])
    return b.pixels if ok else None


def png(c, rel, w, h, mode):
    if not c.check(os.path.isfile(c.path(rel)), f"{rel} exists"):
        return None
    p = PngInfo(c.path(rel))
    ok = all([c.check((p.width, p.height) == (w, h), f"{rel} is {w}x{h}, not {p.width}x{p.height}"),
              c.check(p.colour_type == COLOUR_TYPES[mode],
                      f"{rel} has PNG colour type {COLOUR_TYPES[mode]} ({mode}), not {p.colour_type}"),
              c.check(p.bit_depth == 8, f"{rel} has bit depth 8, not {p.bit_depth}"),
              c.check("tIME" not in p.chunks, f"{rel} carries no time chunk")])
    return p.pixels if ok else None


def load_skin(c):
    return bmp24(c, SKIN, 800, 600)


# --- groups -----------------------------------------------------------------------------------
def check_skin(c):
    px = load_skin(c)
    if px is None:
        return
    key = key_mask(px)
    c.check(key[0, 0], "the skin's top-left pixel is the key colour FF00FF")
    c.check(key[599].all(), "the skin's bottom row (599) is all key colour")
    for name, (x, y, w, h) in INSIDE.items():
        c.check(not crop(key, x, y, w, h).any(), f"no key colour inside the window at {name}")
    for name, (x, y, w, h) in BLACK_PLACES.items():
        c.check((crop(px, x, y, w, h) == 0).all(), f"the {name} area is black")
    c.check(lum(crop(px, 634, 47, 129, 57)) < 20, "the spectrum area is dark")
    sizes = components(key)
    c.check(min(sizes) >= 20, f"no stray key-coloured specks (smallest patch {min(sizes)} px)")
    spans = set()
    for y in range(599):
        xs = np.nonzero(~key[y])[0]
        if xs.size:
            spans.add((int(xs[0]), int(xs[-1])))
    c.check(len(spans) > 1, "the outline is not a rectangle (rows differ in their opaque span)")
    top = [int(np.argmax(~key[:, x])) for x in range(800) if (~key[:, x]).any()]
    c.check(len(set(top)) > 10, "the top edge is notched (rooftops at many heights)")
    n = int(key.sum())
    c.check(0 < n < 800 * 600 // 2, f"key-coloured pixels are a minority ({n})")
    print(f"skin: {n} key-coloured pixels of 480000; outline = {row_runs(key)} one-row runs")


def check_panels(c):
    skin = load_skin(c)
    for rel, (x, y, w, h) in PANELS.items():
        px = bmp24(c, rel, w, h)
        if px is None or skin is None:
            continue
        c.check((px == crop(skin, x, y, w, h)).all(), f"{rel} equals the skin at ({x},{y})")


def check_buttons(c):
    skin = load_skin(c)
    for name, (x, y, w, h) in BUTTONS.items():
        normal = png(c, f"assets/btn_{name}.png", w, h, "RGB")
        lit = png(c, f"assets/btn_{name}_h.png", w, h, "RGB")
        if normal is None or lit is None or skin is None:
            continue
        c.check((normal == crop(skin, x, y, w, h)).all(),
                f"btn_{name}.png shows what the skin shows beneath it")
        c.check(lum(lit) > lum(normal) + 3, f"btn_{name}_h.png is lighter than btn_{name}.png")
    lit = png(c, "assets/btn_play_h.png", 11, 15, "RGB")
    if lit is not None and skin is not None:
        c.check(not (lit == crop(skin, PLAY_LIT_X, 236, 11, 15)).all(),
                "btn_play_h.png differs from the skin where it lies (x 688)")


def check_strips(c):
    skin = load_skin(c)
    for name, (x, y, fw, fh, n) in STRIPS.items():
        px = png(c, f"assets/strip_{name}.png", fw * n, fh, "RGB")
        if px is None or skin is None:
            continue
        under = crop(skin, x, y, fw, fh)
        edge = np.ones((fh, fw), bool)
        edge[1:-1, 1:-1] = False
        frames = [px[:, i * fw:(i + 1) * fw] for i in range(n)]
        bad = [i for i, f in enumerate(frames) if not (f[edge] == under[edge]).all()]
        c.check(not bad, f"strip_{name}: every frame's border equals the skin (bad: {bad})")
        c.check(not key_mask(px).any(), f"strip_{name} holds no key colour")
        still = [i for i in range(1, n) if (frames[i] == frames[i - 1]).all()]
        if name != "light":
            c.check(len(still) < n // 3, f"strip_{name} moves (repeated frames {still})")
        if name == "iani":
            c.check((frames[0] == under).all(), "strip_iani frame 0 is the window at rest")
            c.check(not (frames[30] == under).all(), "strip_iani frame 30 differs from the rest")
        if name == "winani2":
            c.check((frames[-1] == under).all(), "strip_winani2 ends with the empty room")
        if name == "light":
            c.check(lum(frames[0]) > lum(frames[1]) + 2, "strip_light frame 0 is the bright one")


def check_small(c):
    for name in ARROWS:
        px = bmp24(c, f"assets/{name}.bmp", 39, 43)
        if px is None:
            continue
        key = key_mask(px)
        c.check(key[42, 0], f"{name}: bottom-left pixel is the key colour")
        body = px[~key].astype(int)
        lit = body[body.max(axis=1) > 40]
        c.check(lit.size > 0 and (lit[:, 1] > 1.4 * lit[:, 0]).all() and
                (lit[:, 2] > 1.25 * lit[:, 0]).all(), f"{name}: the triangles are teal")
        pink = (body[:, 0] > body[:, 1] + 30) & (body[:, 2] > body[:, 1] + 30)
        c.check(not pink.any(), f"{name}: no pinkish fringe ({int(pink.sum())} pixels)")
    arrows = {n: BmpInfo(c.path(f"assets/{n}.bmp")).pixels for n in ARROWS
              if os.path.isfile(c.path(f"assets/{n}.bmp"))}
    if len(arrows) == 4:
        for d in ("last", "next"):
            c.check(lum(arrows[f"arrow_{d}_hl"][~key_mask(arrows[f"arrow_{d}_hl"])]) >
                    lum(arrows[f"arrow_{d}"][~key_mask(arrows[f"arrow_{d}"])]),
                    f"arrow_{d}_hl is lighter than arrow_{d}")
        for d in ("", "_hl"):
            last, nxt = arrows[f"arrow_last{d}"], arrows[f"arrow_next{d}"]
            c.check((last == nxt[:, ::-1]).all(), f"arrow_last{d} is arrow_next{d} mirrored")
            # a right-pointing pair is wider at its left end: more opaque pixels in column 8
            body = ~key_mask(nxt)
            c.check(body[:, 8].sum() > body[:, 30].sum(), f"arrow_next{d} points right")
    red = {}
    for name in ("cursor_off", "cursor_on"):
        px = png(c, f"assets/{name}.png", 32, 32, "RGBA")
        if px is None:
            continue
        alpha = px[..., 3]
        c.check(set(np.unique(alpha)) <= {0, 255}, f"{name}: alpha is only 0 or 255")
        c.check(alpha[0, 0] == 255, f"{name}: the hot spot pixel (0,0) is opaque")
        # The arrow with its outline and the lettered mark with its own: nothing else shows.
        parts = components(alpha == 255)
        c.check(len(parts) == 2, f"{name}: opaque parts {parts}, expected the arrow and the mark")
        rgb = px[..., :3].astype(int)
        red[name] = int(((rgb[..., 0] > 180) & (rgb[..., 1] < 110) & (alpha == 255)).sum())
        dark = (rgb.max(axis=2) < 40) & (alpha == 255)
        c.check(dark.sum() > 20, f"{name}: the arrow has a dark outline")
    if len(red) == 2:
        c.check(red["cursor_off"] == 0 and red["cursor_on"] > 5,
                f"the mark is red only in cursor_on ({red})")
    for s in (16, 32, 64):
        png(c, f"assets/mainicon_{s}.png", s, s, "RGB")


def check_content(c):
    gfx = c.path("content/Artpack/GFX")
    names = sorted(os.listdir(gfx)) if os.path.isdir(gfx) else []
    c.check(len(names) >= 12, f"at least 12 pictures in GFX ({len(names)})")
    c.check("Pello-Drumfire.png" not in names, "no picture named Pello-Drumfire.png")
    exts = {os.path.splitext(n)[1].lower() for n in names}
    c.check({".png", ".jpg", ".gif"} <= exts | ({".jpg"} if ".jpeg" in exts else set()),
            f"GFX holds PNG, JPEG and GIF ({sorted(exts)})")
    facts = {"palette png": 0, "png with alpha": 0, "interlaced png": 0, "progressive jpeg": 0,
             "gif with transparency": 0, "animated gif": 0, "larger than the preview": 0,
             "6000x4000 jpeg under 1.5 MB": 0}
    for n in names:
        p = os.path.join(gfx, n)
        ext = os.path.splitext(n)[1].lower()
        im = Image.open(p)
        im.load()
        if im.width > 466 and im.height > 273:
            facts["larger than the preview"] += 1
        if ext == ".png":
            info = PngInfo(p)
            c.check("tIME" not in info.chunks, f"{n} carries no time chunk")
            facts["palette png"] += info.colour_type == 3
            facts["png with alpha"] += info.colour_type in (4, 6) or "tRNS" in info.chunks
            facts["interlaced png"] += info.interlace == 1
        elif ext in (".jpg", ".jpeg"):
            marks = jpeg_markers(p)
            facts["progressive jpeg"] += 0xC2 in marks
            facts["6000x4000 jpeg under 1.5 MB"] += (im.size == (6000, 4000)
                                                     and os.path.getsize(p) < 1_500_000)
        elif ext == ".gif":
            facts["gif with transparency"] += "transparency" in im.info
            facts["animated gif"] += getattr(im, "n_frames", 1) > 1
    for what, count in facts.items():
        c.check(count > 0, f"GFX holds a {what}")
    asc = c.path("content/Artpack/ASCII")
    pages = sorted(os.listdir(asc)) if os.path.isdir(asc) else []
    c.check(len(pages) >= 5 and all(p.lower().endswith(".png") for p in pages),
            f"at least 5 PNG text-art pages ({len(pages)})")
    sizes = {p: Image.open(os.path.join(asc, p)).size for p in pages}
    c.check((800, 3000) in sizes.values(), "a text-art page of exactly 800 x 3000")
    c.check(any(w > 1920 for w, _ in sizes.values()), "a text-art page wider than 1920")
    c.check(any(p.endswith(".PNG") for p in pages), "a text-art page named *.PNG")
    total = sum(os.path.getsize(os.path.join(d, n)) for d, ns in ((gfx, names), (asc, pages))
                for n in ns)
    c.check(total < 4_000_000, f"pictures and text art stay small ({total} bytes)")
    print(f"content: {len(names)} pictures, {len(pages)} text-art pages, {total} bytes")


def check_texts(c):
    rel = "src/resources/release_texts.h"
    src = open(c.path(rel), encoding="utf-8").read()
    vals = {m.group(1): "".join(re.findall(r'"([^"]*)"', m.group(2))) for m in re.finditer(
        r"constexpr std::string_view (k\w+)\s*=\s*((?:\s*\"[^\"]*\")+)\s*;", src)}
    c.check(vals.get("kTitle") == "KRYLA Artpack #2", "the title is 'KRYLA Artpack #2'")
    # label, constant, left edge on the credits screen; ~10 px per character at 12 pt bold
    for label, name, x in (("code: ", "kCreditCode", 160), ("gfx: ", "kCreditGfx", 130),
                           ("animations: ", "kCreditAnimations", 10),
                           ("main theme: ", "kCreditMainTheme", 125)):
        v = vals.get(name, "")
        c.check(v.startswith(label) and len(v) > len(label), f"{name} reads '{label}<names>'")
        c.check(x + 10 * len(v) <= 460, f"{name} ends before x 460 ({x + 10 * len(v)})")
    m = vals.get("kMarquee", "")
    c.check(len(m) == 118, f"the marquee has 118 characters ({len(m)})")
    c.check(re.search(r"static_assert\(kMarquee\.size\(\) == 118\)", src) is not None,
            "the header asserts the marquee's length")
    mails = [d.rstrip(".") for d in re.findall(r"[\w.+-]+@([\w.-]+)", src)]
    c.check(all(d.endswith(".invalid") for d in mails), f"only .invalid mail domains ({mails})")
    c.check(all(ord(ch) < 128 for v in vals.values() for ch in v), "the texts are plain ASCII")


GROUPS = {"skin": check_skin, "panels": check_panels, "buttons": check_buttons,
          "strips": check_strips, "small": check_small, "content": check_content,
          "texts": check_texts}


def run(group, root):
    c = Checks(root)
    GROUPS[group](c)
    return c


def main():
    if len(sys.argv) < 2 or sys.argv[1] not in GROUPS:
        sys.exit(f"usage: {sys.argv[0]} {{{'|'.join(GROUPS)}}} [ROOT]")
    c = run(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else ".")
    print(f"{c.passed} passed, {len(c.failed)} failed")
    sys.exit(1 if c.failed else 0)


if __name__ == "__main__":
    main()
