"""The demo pictures of Artpack/GFX: plasma, fractals, gradients, a city at night, a logo.

Each builder returns (file name, writer) pairs; every picture is procedural and seeded.
"""
import numpy as np
from PIL import Image, ImageDraw, ImageFilter

from .canvas import Canvas, mix, glow, rgb
from .pixfont import text_mask
from . import imageio as io
from . import palette as P


def ramp(stops, n=256):
    """A colour ramp of n entries through the (position, colour) stops."""
    xs = np.array([s[0] for s in stops])
    out = np.zeros((n, 3))
    t = np.linspace(0, 1, n)
    for k in range(3):
        out[:, k] = np.interp(t, xs, [s[1][k] for s in stops])
    return out.astype(np.uint8)


NEON = ramp([(0, (4, 4, 16)), (0.25, (40, 16, 80)), (0.5, P.TEAL), (0.7, (230, 250, 240)),
             (0.85, P.PINK), (1, (4, 4, 16))])
FIRE_TEAL = ramp([(0, (0, 0, 0)), (0.3, (10, 40, 60)), (0.6, P.TEAL), (0.85, P.TEAL_HI),
                  (1, (255, 255, 255))])


def plasma(w=320, h=200):
    y, x = np.mgrid[0:h, 0:w].astype(np.float32)
    v = (np.sin(x / 16.0) + np.sin(y / 11.0) + np.sin((x + y) / 19.0)
         + np.sin(np.hypot(x - w * 0.6, y - h * 0.4) / 9.0))
    idx = ((v + 4) / 8 * 255 * 2).astype(np.int32) % 256
    return Image.fromarray(NEON[idx], "RGB")


def mandelbrot(w, h, cx=-0.745, cy=0.11, span=0.09, iters=160):
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    c = (cx + (x / w - 0.5) * span) + 1j * (cy + (y / h - 0.5) * span * h / w)
    c = c.ravel()
    z = np.zeros_like(c)
    n = np.full(c.shape, float(iters))
    alive = np.arange(c.size)
    for i in range(iters):
        z[alive] = z[alive] ** 2 + c[alive]
        mag = np.abs(z[alive])
        out = mag > 4
        if out.any():
            idx = alive[out]
            n[idx] = i + 1 - np.log2(np.log2(mag[out]))
            alive = alive[~out]
    smooth = n.reshape(h, w)
    pal = ramp([(0, (2, 2, 10)), (0.15, (20, 20, 70)), (0.35, P.TEAL_MID), (0.5, P.TEAL_HI),
                (0.62, (255, 250, 230)), (0.75, P.WARM), (0.9, (90, 20, 60)), (1, (2, 2, 10))])
    idx = (np.sqrt(smooth) * 40).astype(np.int32) % 256
    img = pal[idx]
    img[smooth >= iters] = (0, 0, 0)
    return Image.fromarray(img, "RGB")


def julia_palette(w=480, h=300, iters=64):
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    z = ((x / w - 0.5) * 3.2) + 1j * ((y / h - 0.5) * 2.0)
    c = -0.8 + 0.156j
    n = np.zeros(z.shape, np.int32)
    alive = np.ones(z.shape, bool)
    for i in range(iters):
        z[alive] = z[alive] ** 2 + c
        esc = alive & (np.abs(z) > 2)
        n[esc] = i
        alive &= ~esc
    n[alive] = iters - 1
    pal = ramp([(0, (0, 0, 0)), (0.2, (16, 10, 40)), (0.5, P.TEAL), (0.8, P.TEAL_HI),
                (1, (255, 255, 255))], 64)
    img = Image.fromarray(n.astype(np.uint8), "P")
    img.putpalette(pal.ravel().tolist())
    return img


def neon_grid(w=512, h=320):
    c = Canvas(w, h)
    hz = int(h * 0.55)
    c.vgradient(0, 0, w, hz, (10, 6, 30), (90, 30, 90))
    # sun with slits
    yy, xx = np.mgrid[0:h, 0:w]
    r = np.hypot(xx - w / 2, yy - hz + 10)
    sun = (r < 70) & (yy < hz)
    t = np.clip((yy - (hz - 80)) / 80, 0, 1)
    slit = (yy > hz - 45) & (((yy - hz) // 2) % 4 == 0)
    sc = (np.array(rgb("FFE070")) * (1 - t[..., None]) + np.array(P.PINK) * t[..., None])
    m = sun & ~slit
    c.px[m] = sc[m].astype(np.uint8)
    c.add_light(glow(sun, 10) * (yy < hz), P.PINK, 0.35)
    # mountains
    rng = np.random.default_rng(11)
    heights = np.cumsum(rng.normal(0, 3, w)) * 0.6
    heights = hz - 20 - np.abs(heights - heights.mean()) * 0.7
    for x in range(w):
        top = int(heights[x])
        c.px[top:hz, x] = (20, 10, 40)
        c.put(x, top, P.TEAL)
    c.rect(0, hz, w, h - hz, (6, 2, 20))
    # the grid
    for k in range(1, 14):
        y = hz + int((h - hz) * (k / 13.0) ** 2.2)
        c.rect(0, y, w, 1, mix(P.TEAL, P.PINK, k / 13.0))
    img = c.image()
    d = ImageDraw.Draw(img)
    for k in range(-20, 21):
        d.line([(w / 2 + k * 8, hz), (w / 2 + k * 90, h)], fill=P.TEAL, width=1)
    c.px = np.array(img)
    c.add_light(glow(np.all(c.px == P.TEAL, axis=2), 2) * (yy >= hz), P.TEAL, 0.5)
    return c.image()


def night_city(w=640, h=400, seed=21):
    rng = np.random.default_rng(seed)
    c = Canvas(w, h)
    c.vgradient(0, 0, w, h, (4, 6, 20), (40, 24, 70))
    for _ in range(140):
        x, y = int(rng.integers(0, w)), int(rng.integers(0, h // 2))
        c.put(x, y, mix((120, 130, 160), (255, 255, 255), rng.random()))
    yy, xx = np.mgrid[0:h, 0:w]
    moon = np.hypot(xx - 500, yy - 70) < 26
    c.px[moon] = P.MOON
    c.add_light(glow(moon, 12), (120, 140, 170), 0.5)
    for layer, (base, lit, top) in enumerate((((24, 22, 52), 0.15, 150), ((14, 14, 34), 0.3, 210),
                                              ((6, 6, 16), 0.45, 260))):
        x = -int(rng.integers(0, 20))
        while x < w:
            bw = int(rng.integers(30, 80))
            bt = int(rng.integers(top - 60, top + 40))
            c.rect(x, bt, bw, h - bt, base)
            for wy in range(bt + 6, h - 10, 9 + layer):
                for wx in range(x + 4, x + bw - 5, 7 + layer):
                    if rng.random() < lit:
                        col = P.WARM if rng.random() < 0.7 else P.TEAL
                        c.rect(wx, wy, 3 + layer // 2, 4 + layer // 2, mix(col, base, 0.3 - layer * 0.1))
            if rng.random() < 0.3:
                c.rect(x + bw // 2, bt - 14, 1, 14, base)
                c.put(x + bw // 2, bt - 15, P.RED)
            x += bw + int(rng.integers(-6, 4))
    c.vgradient(0, h - 30, w, 30, (10, 10, 20), (2, 2, 6))
    for k in range(12):
        c.blend_rect(int(rng.integers(0, w - 80)), h - 26 + k * 2, int(rng.integers(20, 80)), 1,
                     P.TEAL if k % 2 else P.WARM, 0.25)
    return c.image()


def logo_rgba(w=400, h=160):
    m = text_mask("KRYLA", 5, 8, 2)
    mh, mw = m.shape
    full = np.zeros((h, w), bool)
    x0, y0 = (w - mw) // 2, 24
    full[y0:y0 + mh, x0:x0 + mw] = m
    halo = glow(full, 6)
    rgba = np.zeros((h, w, 4), np.uint8)
    t = np.repeat((np.arange(h) / h)[:, None, None], w, axis=1)
    face = np.array(P.TEAL_HI) * (1 - t) + np.array(P.TEAL_MID) * t
    rgba[..., :3] = np.array(P.TEAL)
    rgba[full, :3] = face[full].astype(np.uint8)
    alpha = np.maximum(full * 255, (halo * 180)).astype(np.uint8)
    sub = text_mask("ARTPACK #2", 5, 2, 1)
    sh, sw = sub.shape
    sx, sy = (w - sw) // 2, y0 + mh + 12
    rgba[sy:sy + sh, sx:sx + sw][sub] = (*P.PINK, 255)
    alpha[sy:sy + sh, sx:sx + sw][sub] = 255
    rgba[..., 3] = alpha
    return Image.fromarray(rgba, "RGBA")


def copper_bars(w=320, h=240):
    c = Canvas(w, h)
    for k, col in enumerate((P.TEAL, P.PINK, P.WARM, (90, 120, 255), P.TEAL_HI)):
        cy = h / 2 + np.sin(k * 1.3) * h * 0.35
        for d in range(-10, 11):
            t = 1 - abs(d) / 10
            y = int(cy + d)
            c.rect(0, y, w, 1, mix((0, 0, 0), col, t ** 0.7))
            if abs(d) < 2:
                c.rect(0, y, w, 1, mix(col, (255, 255, 255), 0.6))
    m = text_mask("KRYLA", 5, 4, 2)
    mh, mw = m.shape
    c.px[20:20 + mh, (w - mw) // 2:(w - mw) // 2 + mw][m] = (250, 250, 250)
    return c.image()


def _noise(rng, sw, sh, cells):
    g = rng.random((max(2, cells * sh // sw) + 2, cells + 2)).astype(np.float32)
    img = Image.fromarray((g * 255).astype(np.uint8), "L").resize((sw, sh), Image.BICUBIC)
    return np.asarray(img, np.float32) / 255


def deep_field(w=6000, h=4000, seed=6):
    """A very large, smooth nebula: rendered small, enlarged, then sprinkled with stars."""
    rng = np.random.default_rng(seed)
    sw, sh = 750, 500
    cloud = np.zeros((sh, sw), np.float32)
    wisps = np.zeros((sh, sw), np.float32)
    for k, cells in enumerate((4, 8, 16, 32, 64, 128)):
        amp = 0.55 ** k
        cloud += _noise(rng, sw, sh, cells) * amp
        wisps += (1 - np.abs(2 * _noise(rng, sw, sh, cells * 2) - 1)) ** 3 * amp
    cloud = (cloud - cloud.min()) / (cloud.max() - cloud.min())
    wisps = (wisps - wisps.min()) / (wisps.max() - wisps.min())
    v = np.clip(cloud ** 2.2 * 0.9 + wisps ** 2 * cloud * 0.8, 0, 1)
    pal = ramp([(0, (0, 0, 4)), (0.25, (8, 8, 30)), (0.45, (50, 20, 80)), (0.62, P.TEAL_MID),
                (0.8, (150, 225, 205)), (1, (255, 245, 250))])
    small = Image.fromarray(pal[(v * 255).astype(np.int32)], "RGB")
    small = small.filter(ImageFilter.GaussianBlur(0.8))
    big = small.resize((w, h), Image.BICUBIC)
    d = ImageDraw.Draw(big)
    for _ in range(3000):
        x, y = int(rng.integers(0, w)), int(rng.integers(0, h))
        r = 1 if rng.random() < 0.92 else 3
        val = int(rng.integers(140, 256))
        d.ellipse((x - r, y - r, x + r, y + r), fill=(val, val, min(255, val + 25)))
    for _ in range(14):                       # a few bright stars with spikes
        x, y = int(rng.integers(200, w - 200)), int(rng.integers(200, h - 200))
        for r, col in ((14, (40, 80, 90)), (8, (120, 200, 190)), (4, (255, 255, 255))):
            d.ellipse((x - r, y - r, x + r, y + r), fill=col)
        d.line((x - 90, y, x + 90, y), fill=(170, 230, 220), width=2)
        d.line((x, y - 90, x, y + 90), fill=(170, 230, 220), width=2)
    return big


def badge(size=96):
    """A round sticker with a transparent surround (GIF transparency index 0)."""
    yy, xx = np.mgrid[0:size, 0:size]
    r = np.hypot(xx - size / 2 + 0.5, yy - size / 2 + 0.5)
    idx = np.zeros((size, size), np.uint8)
    idx[r < size / 2 - 1] = 1
    idx[r < size / 2 - 4] = 2
    idx[r < size / 2 - 7] = 3
    m = text_mask("K2", 5, 5, 2)
    mh, mw = m.shape
    sub = idx[(size - mh) // 2:(size - mh) // 2 + mh, (size - mw) // 2:(size - mw) // 2 + mw]
    sub[m] = 4
    img = Image.fromarray(idx, "P")
    pal = [255, 0, 255, *P.NIGHT0, *P.TEAL, *P.NIGHT3, *P.TEAL_HI] + [0] * (3 * 251)
    img.putpalette(pal)
    return img


def tunnel_frames(w=160, h=100, n=12):
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    dx, dy = xx - w / 2, yy - h / 2
    dist = 900.0 / (np.hypot(dx, dy) + 6)
    ang = np.arctan2(dy, dx) / np.pi * 8
    pal = ramp([(0, (0, 0, 0)), (0.5, P.TEAL_LO), (0.8, P.TEAL), (1, P.TEAL_HI)], 16)
    frames = []
    for f in range(n):
        u = np.floor(dist + f * 32 / n).astype(np.int32)    # one loop moves 32 and turns 2
        v = np.floor(ang + f * 2 / n).astype(np.int32)
        check = ((u // 4 + v) % 2).astype(np.float32)
        shade = np.clip(np.hypot(dx, dy) / 55.0, 0.1, 1)        # far away is dark
        idx = np.clip((check * 0.6 + 0.4) * shade * 15, 0, 15).astype(np.uint8)
        img = Image.fromarray(idx, "P")
        img.putpalette(pal.ravel().tolist() + [0] * (3 * 240))
        frames.append(img)
    return frames


def sunset(w=400, h=250):
    c = Canvas(w, h)
    c.vgradient(0, 0, w, h // 2, (12, 8, 40), (255, 120, 110))
    c.vgradient(0, h // 2, w, h - h // 2, (60, 20, 60), (6, 4, 16))
    yy, xx = np.mgrid[0:h, 0:w]
    sun = (np.hypot(xx - w / 2, yy - h / 2) < 40) & (yy < h // 2)
    c.px[sun] = (255, 220, 150)
    for k in range(1, 20):
        c.blend_rect(int(w / 2 - 40 + k), h // 2 + k * 5, int(80 - 2 * k), 2, (255, 200, 140),
                     0.5 - k * 0.02)
    return c.image()


def metaballs(w=320, h=200):
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    f = np.zeros((h, w), np.float32)
    for (bx, by, r) in ((90, 80, 40), (170, 120, 50), (240, 70, 35), (140, 60, 25)):
        f += r * r / ((xx - bx) ** 2 + (yy - by) ** 2 + 1)
    idx = np.clip(f * 80, 0, 255).astype(np.int32)
    return Image.fromarray(FIRE_TEAL[idx], "RGB")


def pixel_cat(size=64):
    from .figures import CAT_SIT
    c = Canvas(size, size, (20, 24, 44))
    c.vgradient(0, 0, size, size, (16, 18, 40), (50, 30, 70))
    yy, xx = np.mgrid[0:size, 0:size]
    c.px[np.hypot(xx - 44, yy - 16) < 9] = P.MOON
    pal = {'k': (6, 6, 10), 'g': (150, 250, 90), 'n': (40, 40, 54)}
    big = np.zeros((48, 30, 3), np.uint8)
    mask = np.zeros((48, 30), bool)
    for j, row in enumerate(CAT_SIT):
        for i, ch in enumerate(row):
            if ch != '.':
                big[j * 3:j * 3 + 3, i * 3:i * 3 + 3] = pal[ch]
                mask[j * 3:j * 3 + 3, i * 3:i * 3 + 3] = True
    c.rect(0, 58, size, 6, (10, 10, 16))
    c.px[10:58, 14:44][mask] = big[mask]
    img = c.image().convert("P", palette=Image.ADAPTIVE, colors=16)
    return img


def build(root):
    g = root + "/content/Artpack/GFX/"
    written = []

    def out(name):
        written.append(g + name)
        return g + name

    io.save_png(out("plasma.png"), plasma())
    io.save_jpeg(out("mandelbrot-deep.jpg"),
                 mandelbrot(1280, 800, -0.7436438, 0.1318259, 0.012, 200), quality=88)
    io.save_png(out("julia-palette.png"), julia_palette())
    io.save_png(out("Neon-Grid.PNG"), neon_grid())
    io.save_jpeg(out("night-city.jpg"), night_city(), quality=86, progressive=True)
    io.save_png(out("kryla-logo.png"), logo_rgba())
    io.save_png_interlaced(out("copper-bars.png"), np.asarray(copper_bars()))
    io.save_jpeg(out("deep-field-6000x4000.jpg"), deep_field(), quality=80)
    io.save_gif(out("k2-badge.gif"), [badge()], transparency=0)
    io.save_gif(out("tunnel.gif"), tunnel_frames(), durations=80)
    io.save_jpeg(out("sunset.jpg"), sunset(), quality=85)
    io.save_png(out("metaballs.png"), metaballs())
    io.save_gif(out("pixel-cat.gif"), [pixel_cat()])
    return written
