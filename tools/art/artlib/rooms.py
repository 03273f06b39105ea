"""The three lit windows and the street lamp, at rest; the sprite strips draw on top of these.

Every function draws into a canvas the size of its sprite, in the sprite's own coordinates.
"""
import numpy as np

from .canvas import mix, glow
from . import palette as P
from .pixfont import draw_text

# Interiors (x0, y0, x1, y1 inclusive) that the animations may change; the frame around
# them stays exactly as the skin shows it.
WINANI_GLASS = (2, 2, 46, 18)
WINANI2_GLASS = (2, 2, 51, 25)
IANI_GLASS = (4, 3, 20, 19)


def _window_frame(c, x, y, w, h):
    c.rect(x, y, w, h, P.STEEL1)
    c.bevel(x, y, w, h, P.STEEL3, P.NIGHT0)
    c.frame(x + 1, y + 1, w - 2, h - 2, P.NIGHT0)


def _sill(c, x, y, w):
    c.rect(x, y, w, 1, P.STEEL4)
    c.rect(x, y + 1, w, 1, P.STEEL2)
    if y + 2 < c.h:
        c.rect(x, y + 2, w, 1, P.STEEL1)
    if y + 3 < c.h:
        c.rect(x, y + 3, w, 1, P.NIGHT0)


def room_winani(c):
    """A warm lit room: ceiling lamp, a picture, a plant, wooden floor."""
    _window_frame(c, 0, 0, 49, 21)
    x0, y0, x1, y1 = WINANI_GLASS
    c.vgradient(x0, y0, x1 - x0 + 1, 13, mix(P.WARM_HI, P.WARM, 0.5), P.WARM_MID)
    c.vgradient(x0, 15, x1 - x0 + 1, 4, P.WARM_LO, mix(P.WARM_LO, P.NIGHT0, 0.4))
    c.rect(x0, 14, x1 - x0 + 1, 1, mix(P.WARM_LO, P.NIGHT0, 0.3))   # skirting board
    # light cone of the ceiling lamp
    for yy in range(y0, 15):
        half = 2 + (yy - y0)
        c.blend_rect(24 - half, yy, 2 * half + 1, 1, P.WARM_HI, 0.25)
    c.rect(22, 2, 5, 2, P.NIGHT1)
    c.rect(23, 4, 3, 1, (255, 250, 220))
    # picture on the wall
    c.rect(7, 5, 9, 7, P.WARM_LO)
    c.rect(8, 6, 7, 5, P.TEAL_LO)
    c.rect(8, 9, 7, 2, P.TEAL_MID)
    c.put(12, 7, P.WARM_HI)
    # plant
    c.rect(38, 15, 4, 3, P.WARM_LO)
    c.sprite(36, 9, ["..g.g..", ".ggg.g.", "g.ggg.g", ".g.g.g.", "..ggg..", "...g..."],
             {'g': (40, 110, 60)})
    _sill(c, 0, 21, 49)


def room_winani2(c):
    """A room lit by a television: teal glow, a sofa, a shelf, a clock."""
    _window_frame(c, 0, 0, 54, 28)
    x0, y0, x1, y1 = WINANI2_GLASS
    wallc = (46, 92, 96)
    c.vgradient(x0, y0, x1 - x0 + 1, 19, mix(wallc, P.TEAL_HI, 0.25), mix(wallc, P.NIGHT1, 0.3))
    for xx in range(x0 + 3, x1, 6):                   # wallpaper stripes
        c.blend_rect(xx, y0, 1, 19, P.NIGHT1, 0.25)
    c.vgradient(x0, 21, x1 - x0 + 1, 5, (40, 44, 66), (22, 24, 40))
    c.rect(x0, 20, x1 - x0 + 1, 1, (18, 22, 34))
    # shelf with books
    c.rect(36, 8, 14, 1, P.WARM_LO)
    for i, col in enumerate((P.PINK, P.WARM, P.TEAL_HI, P.WARM_MID, P.PINK_LO, P.WARM_HI)):
        c.rect(37 + i * 2, 4 + (i % 2), 2, 4 - (i % 2), mix(col, P.NIGHT1, 0.3))
    # wall clock
    c.rect(9, 5, 5, 5, P.STEEL4)
    c.rect(10, 6, 3, 3, (220, 230, 225))
    c.put(11, 7, P.NIGHT0)
    c.put(11, 6, P.NIGHT0)
    # sofa on the left
    c.rect(4, 16, 14, 5, P.PINK_LO)
    c.rect(4, 14, 3, 7, mix(P.PINK_LO, P.NIGHT0, 0.3))
    c.rect(15, 14, 3, 7, mix(P.PINK_LO, P.NIGHT0, 0.3))
    c.rect(7, 16, 8, 1, mix(P.PINK_LO, P.PINK, 0.4))
    # lamp on the right
    c.rect(46, 11, 3, 10, P.STEEL2)
    c.rect(44, 9, 7, 3, P.WARM)
    c.blend_rect(42, 12, 10, 8, P.WARM, 0.12)
    _sill(c, 0, 28, 54)


def _blind(c, rows):
    """The roller blind of the i_ani window covering `rows` rows of its glass."""
    x0, y0, x1, y1 = IANI_GLASS
    w = x1 - x0 + 1
    for j in range(rows):
        y = y0 + j
        col = P.WARM if j % 2 == 0 else P.WARM_MID
        if j == rows - 1:
            col = P.WARM_LO
        c.rect(x0, y, w, 1, col)
    c.rect(x0, y0, w, 1, P.STEEL2)                   # the roll box
    if rows > 0:
        c.blend_rect(x0, y0 + 1, 2, rows - 1, P.WARM_HI, 0.5)


def iani_room(c):
    """The room behind the blind: dim, lit by a desk lamp."""
    x0, y0, x1, y1 = IANI_GLASS
    c.vgradient(x0, y0, x1 - x0 + 1, y1 - y0 + 1, (64, 52, 48), (28, 22, 26))
    c.rect(x0, 15, x1 - x0 + 1, 5, (36, 26, 22))
    c.rect(14, 9, 5, 4, P.TEAL_LO)                    # poster
    c.put(16, 10, P.TEAL)
    c.rect(5, 12, 3, 1, P.STEEL3)                     # desk lamp
    c.put(6, 11, P.WARM_HI)
    c.blend_rect(4, 12, 6, 3, P.WARM, 0.3)


def iani_window(c, blind_rows=None):
    """The window of the right tower; blind_rows None = closed blind (the rest state)."""
    x0, y0, x1, y1 = IANI_GLASS
    _window_frame(c, 2, 1, 21, 21)
    iani_room(c)
    _blind(c, (y1 - y0 + 1) if blind_rows is None else blind_rows)
    _sill(c, 1, 22, 23)
    c.rect(1, 25, 23, 1, mix(P.NIGHT2, P.NIGHT0, 0.5))    # shadow under the sill


IANI_LEDGE_Y = 37            # the tower's cornice crosses the sprite at this row


# --- the street lamp ------------------------------------------------------------------------
LAMP_HEAD = (16, 2, 15, 4)   # x, y, w, h of the hood in sprite coordinates
LAMP_ORIGIN = (325, 489)


def lamp_field(w, h, spread):
    """Light cone below the lamp head, 0..1, zero on the sprite's one-pixel border."""
    hx = LAMP_HEAD[0] + LAMP_HEAD[2] / 2
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    dy = yy - (LAMP_HEAD[1] + LAMP_HEAD[3])
    cone = np.clip(1 - np.abs(xx - hx) / (3 + dy * spread), 0, 1) * (dy >= 0)
    fall = np.clip(1 - dy / (h * 1.3), 0, 1)
    f = cone * fall
    edge = np.minimum.reduce([xx, yy, w - 1 - xx, h - 1 - yy])
    f *= np.clip(edge / 4.0, 0, 1)
    return f


def lamp(c, bright):
    """The lamp hood and bulb; the skin shows the dim state, the strip adds the bright one."""
    x, y, w, h = LAMP_HEAD
    c.rect(x, y, w, h - 1, P.STEEL2)
    c.rect(x, y, w, 1, P.STEEL4)
    c.rect(x + 1, y + h - 1, w - 2, 1, P.WARM_HI if bright else P.WARM)
    c.rect(x + 5, y + h - 1, w - 10, 1, (255, 255, 235) if bright else P.WARM_HI)


def lamp_light(c, bright):
    f = lamp_field(c.w, c.h, 0.9)
    c.add_light(f, P.WARM, 0.55 if bright else 0.32)
    lamp(c, bright)
