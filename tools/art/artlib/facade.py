"""Building faces: wall texture, window grids, ledges."""
import numpy as np

from .canvas import mix
from . import palette as P


def wall(c, x, y, w, h, base, rng, rib=0, rib_col=None, noise=4):
    """A dark wall with slight per-pixel grain and optional vertical ribs every rib pixels."""
    c.rect(x, y, w, h, base)
    x0, y0 = max(x, 0), max(y, 0)
    sub = c.px[y0:y + h, x0:x + w].astype(np.int16)
    grain = rng.integers(-noise, noise + 1, size=sub.shape[:2])[..., None]
    c.px[y0:y + h, x0:x + w] = np.clip(sub + grain, 0, 255).astype(np.uint8)
    if rib and rib_col is not None:
        for xx in range(x + rib // 2, x + w, rib):
            c.rect(xx, y, 1, h, rib_col)


def lit_colour(rng):
    r = rng.random()
    if r < 0.55:
        return mix(P.WARM, P.WARM_HI, rng.random() * 0.6)
    if r < 0.75:
        return mix(P.TEAL, P.TEAL_HI, rng.random() * 0.5)     # television glow
    if r < 0.85:
        return mix(P.PINK, P.WARM_HI, 0.35)
    return mix(P.WARM_MID, P.WARM, rng.random())


def window(c, x, y, w, h, lit, rng, frame=P.NIGHT0, dim=P.WINDOW_OFF):
    """One window: a recessed frame, the glass lit or dark, a light sill."""
    c.rect(x, y, w, h, frame)
    gx, gy, gw, gh = x + 1, y + 1, w - 2, h - 2
    if lit:
        col = lit_colour(rng)
        c.vgradient(gx, gy, gw, gh, mix(col, (255, 255, 255), 0.25), mix(col, P.WARM_LO, 0.35))
        if gh > 6 and rng.random() < 0.5:          # a curtain edge or a mullion
            c.rect(gx + gw // 2, gy, 1, gh, mix(col, P.NIGHT0, 0.6))
    else:
        c.vgradient(gx, gy, gw, gh, mix(dim, P.HAZE, 0.35), dim)
        c.put(gx, gy, mix(dim, P.STEEL4, 0.5))      # a glint of sky on the glass
    c.rect(x - 1, y + h, w + 2, 1, P.STEEL2)


def window_grid(c, x0, y0, cols, rows, w, h, dx, dy, rng, lit_prob, skip=()):
    for j in range(rows):
        for i in range(cols):
            if (i, j) in skip:
                continue
            window(c, x0 + i * dx, y0 + j * dy, w, h, rng.random() < lit_prob, rng)


def ledge(c, x, y, w, top=P.STEEL3, body=P.STEEL1, shadow=P.NIGHT0):
    """A cornice: a lit top edge, its face and a shadow beneath."""
    c.rect(x, y, w, 1, top)
    c.rect(x, y + 1, w, 2, body)
    c.rect(x, y + 3, w, 1, shadow)
