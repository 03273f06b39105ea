"""The program's small pictures: transport buttons, cursors, icons and the viewer arrows."""
import numpy as np
from PIL import Image

from .canvas import Canvas, mix, polygon_mask
from .layout import TRANSPORT, PLAY_HIGHLIGHT_X
from .pixfont import text_mask
from . import panel
from . import palette as P


def transport_pictures(skin):
    """{name: (normal Canvas, highlighted Canvas)} cut from the skin and a lit copy of it."""
    out = {}
    for name, (x, y, w, h) in TRANSPORT.items():
        normal = skin.crop(x, y, w, h)
        lit = skin.copy()
        hx = PLAY_HIGHLIGHT_X if name == "play" else x
        panel.transport_button(lit, name, True, x=hx)
        out[name] = (normal, lit.crop(hx, y, w, h))
    return out


# --- cursors ------------------------------------------------------------------------------------
ARROW = [(0, 0), (0, 19), (5, 14), (9, 22), (12, 21), (8, 13), (14, 13)]


def grow(mask):
    """The mask and its 8 neighbours, without wrapping round the picture's edges."""
    h, w = mask.shape
    padded = np.pad(mask, 1)
    out = np.zeros_like(mask)
    for dy in (0, 1, 2):
        for dx in (0, 1, 2):
            out |= padded[dy:dy + h, dx:dx + w]
    return out


def cursor(mark_colour):
    """32 x 32 RGBA, tip at (0, 0), a dark outline, and a small K beside the arrow."""
    size = 32
    rgba = np.zeros((size, size, 4), np.uint8)
    fill = polygon_mask(size, size, ARROW)
    outline = grow(fill) & ~fill
    # shade the arrow: lighter near its left edge
    yy, xx = np.mgrid[0:size, 0:size]
    t = np.clip((xx + yy * 0.3) / 14.0, 0, 1)[..., None]
    body = (np.array(P.TEAL_HI) * (1 - t) + np.array(P.TEAL) * t).astype(np.uint8)
    rgba[fill, :3] = body[fill]
    rgba[outline, :3] = P.NIGHT0
    inner_edge = fill & ~np.roll(fill, 1, 1)            # a bright left edge
    rgba[inner_edge & fill, :3] = (220, 255, 245)
    rgba[0, 0, :3] = P.NIGHT0
    rgba[..., 3] = np.where(fill | outline, 255, 0)
    rgba[0, 0, 3] = 255
    # the mark: a K with its own outline
    m = np.zeros((size, size), bool)
    k = text_mask("K", 5, 1, 1)
    mx, my = 18, 20
    m[my:my + 7, mx:mx + 5] = k
    mo = grow(m)
    rgba[mo & ~m, :3] = P.NIGHT0
    rgba[m, :3] = mark_colour
    rgba[mo, 3] = 255
    return Image.fromarray(rgba, "RGBA")


# --- icons ------------------------------------------------------------------------------------
def icon(size):
    """The release's icon: a neon K over a small night skyline."""
    c = Canvas(size, size)
    c.vgradient(0, 0, size, size, P.NIGHT0, (40, 30, 80))
    s = size / 64.0
    if size >= 32:
        yy, xx = np.mgrid[0:size, 0:size]
        c.px[np.hypot(xx - size * 0.78, yy - size * 0.2) < size * 0.09] = P.MOON
    rng = np.random.default_rng(7)
    x = 0
    while x < size:
        bw = max(3, int(rng.integers(7, 14) * s))
        bh = max(3, int(rng.integers(8, 22) * s))
        c.rect(x, size - bh, bw, bh, P.NIGHT4 if (x // bw) % 2 else P.NIGHT3)
        step = max(2, int(4 * s))
        for wy in range(size - bh + 1, size - 1, step):
            for wx in range(x + 1, x + bw - 1, step):
                if rng.random() < 0.4:
                    c.put(wx, wy, P.WARM)
        x += bw
    scale = {16: 2, 32: 3}.get(size, max(2, size // 10))
    k = text_mask("K", 5, scale, 1)
    kh, kw = k.shape
    kx, ky = (size - kw) // 2, max(1, (size - kh) // 2 - size // 16)
    halo = np.zeros((size, size), bool)
    halo[ky:ky + kh, kx:kx + kw] = k
    ring = halo.copy()
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            ring |= np.roll(np.roll(halo, dy, 0), dx, 1)
    c.px[ring & ~halo] = P.NIGHT0
    c.px[halo] = P.TEAL
    if scale >= 3:
        inner = halo & np.roll(halo, 1, 0) & np.roll(halo, 1, 1)
        c.px[inner] = P.TEAL_HI
    c.frame(0, 0, size, size, P.TEAL_MID)
    return c


# --- viewer arrows ----------------------------------------------------------------------------
def arrow(direction, lit):
    """39 x 43: two teal triangles on the magenta key, edges blended with black only."""
    w, h, ss = 39, 43, 8
    tris = [[(4, 7), (4, 35), (19, 21)], [(18, 7), (18, 35), (33, 21)]]
    big = np.zeros((h * ss, w * ss), bool)
    for t in tris:
        big |= polygon_mask(w * ss, h * ss, [(x * ss, y * ss) for x, y in t])
    cover = big.reshape(h, ss, w, ss).mean(axis=(1, 3))
    shape = cover > 0
    ring = shape.copy()
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            ring |= np.roll(np.roll(shape, dy, 0), dx, 1)
    top, bottom = (P.TEAL_HI, P.TEAL) if lit else (P.TEAL, P.TEAL_LO)
    yy = np.arange(h)[:, None, None] / (h - 1)
    grad = np.array(top) * (1 - yy) + np.array(bottom) * yy
    px = np.zeros((h, w, 3), np.float32)
    px[:] = grad
    px *= cover[..., None]                    # blending toward black
    out = np.zeros((h, w, 3), np.uint8)
    out[:] = P.KEY
    out[ring] = 0
    out[shape] = np.clip(px[shape] + 0.5, 0, 255).astype(np.uint8)
    out[np.all(out == P.KEY, axis=2) & ring] = 0
    if direction == "last":
        out = out[:, ::-1].copy()             # the exact mirror image of "next"
    assert tuple(out[h - 1, 0]) == P.KEY
    return out
