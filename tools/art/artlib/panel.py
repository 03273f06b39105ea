"""The right tower and the player built into it: spectrum, list, ticker, transport, volume,
window controls and the category buttons."""
import numpy as np

from .canvas import mix
from .facade import wall, window, ledge
from .pixfont import draw_text, text_width
from .layout import SPECTRUM, LIST, NOW_PLAYING, VOLUME, TRANSPORT, CATEGORY, MINIMISE, CLOSE
from . import palette as P

# Transport icons as character maps ('#' = icon colour).
TRI_LEFT = ["...#", "..##", ".###", "####", ".###", "..##", "...#"]
TRI_RIGHT = [r[::-1] for r in TRI_LEFT]
PLAY = ["#....", "##...", "###..", "####.", "#####", "####.", "###..", "##...", "#...."]


def bezel(c, x, y, w, h, depth=2):
    """A recessed screen surround: dark upper-left inner edge, lit lower-right edge."""
    c.rect(x - depth - 2, y - depth - 2, w + 2 * depth + 4, h + 2 * depth + 4, P.STEEL1)
    c.bevel(x - depth - 2, y - depth - 2, w + 2 * depth + 4, h + 2 * depth + 4,
            P.STEEL3, P.NIGHT0)
    c.bevel(x - 1, y - 1, w + 2, h + 2, P.NIGHT0, P.STEEL3)
    c.frame(x - 2, y - 2, w + 4, h + 4, P.STEEL0)


def keycap(c, x, y, w, h, lit):
    top, bottom = ((P.STEEL3, P.STEEL2) if lit else (P.STEEL2, P.STEEL1))
    c.vgradient(x + 1, y + 1, w - 2, h - 2, top, bottom)
    c.frame(x, y, w, h, P.NIGHT0)
    c.rect(x + 1, y + 1, w - 2, 1, P.STEEL4 if lit else P.STEEL3)
    c.rect(x + 1, y + h - 2, w - 2, 1, P.STEEL1 if lit else P.STEEL0)
    if lit:                                  # a teal glow line marks the lit key
        c.rect(x + 2, y + h - 2, w - 4, 1, P.TEAL_MID)
    # rounded look: corners take the plate colour
    for cx, cy in ((x, y), (x + w - 1, y), (x, y + h - 1), (x + w - 1, y + h - 1)):
        c.put(cx, cy, P.STEEL0)


def icon(c, x, y, rows, col):
    c.sprite(x, y, rows, {'#': col})


def transport_button(c, name, lit, x=None):
    bx, by, bw, bh = TRANSPORT[name]
    if x is not None:
        bx = x
    if name == "stop":
        bw, bh = 10, 14                      # the stop control shows only 10 x 14
    keycap(c, bx, by, bw, bh, lit)
    col = P.TEAL_HI if lit else P.TEAL
    cy = by + 4
    if name == "prev":
        c.rect(bx + 4, cy, 2, 7, col)
        icon(c, bx + 6, cy, TRI_LEFT, col)
        icon(c, bx + 10, cy, TRI_LEFT, col)
    elif name == "next":
        icon(c, bx + 4, cy, TRI_RIGHT, col)
        icon(c, bx + 8, cy, TRI_RIGHT, col)
        c.rect(bx + 12, cy, 2, 7, col)
    elif name == "play":
        icon(c, bx + 3, by + 3, PLAY, col)
    elif name == "pause":
        c.rect(bx + 2, cy, 2, 7, col)
        c.rect(bx + 5, cy, 2, 7, col)
    elif name == "stop":
        c.rect(bx + 2, cy, 6, 6, col)
        c.rect(bx + 3, cy + 1, 4, 4, mix(col, (255, 255, 255), 0.3 if lit else 0.1))


def transport_plate(c):
    x, y, w, h = 664, 233, 79, 20
    c.rect(x, y, w, h, P.STEEL0)
    c.bevel(x, y, w, h, P.NIGHT0, P.STEEL2)
    for name in TRANSPORT:
        transport_button(c, name, False)


def window_controls(c):
    x, y, w, h = MINIMISE
    keycap(c, x, y + 1, 13, 13, False)
    c.rect(x + 3, y + 9, 7, 2, P.TEAL)
    x, y, w, h = CLOSE
    keycap(c, x, y + 1, 12, 12, False)
    for i in range(6):
        c.put(x + 3 + i, y + 4 + i, P.PINK)
        c.put(x + 8 - i, y + 4 + i, P.PINK)
        c.put(x + 4 + i, y + 4 + i, mix(P.PINK, P.PINK_LO, 0.5))


def console_plate(c):
    """The player's face plate on the tower, trimmed with a teal neon line."""
    x, y, w, h = 629, 39, 161, 224
    c.rect(x, y, w, h, P.NIGHT3)
    c.bevel(x, y, w, h, P.STEEL2, P.NIGHT0)
    c.frame(x + 2, y + 2, w - 4, h - 4, P.TEAL_LO)
    for cx, cy in ((x + 1, y + 1), (x + w - 2, y + 1), (x + 1, y + h - 2), (x + w - 2, y + h - 2)):
        c.put(cx, cy, P.NIGHT0)
    for cx, cy in ((x + 5, y + h - 6), (x + w - 6, y + h - 6)):
        c.rect(cx, cy, 2, 2, P.STEEL3)


def spectrum_screen(c):
    x, y, w, h = SPECTRUM
    bezel(c, x, y, w, h)
    c.rect(x, y, w, h, (4, 8, 12))
    for yy in range(y + 3, y + h, 7):
        c.rect(x, yy, w, 1, (8, 20, 24))
    for xx in range(x + 4, x + w, 8):
        c.rect(xx, y, 1, h, (7, 16, 20))
    # grille beside it
    for yy in range(46, 104, 4):
        for xx in range(772, 787, 4):
            c.rect(xx, yy, 2, 2, P.NIGHT0)
            c.put(xx, yy, P.STEEL0)


def list_screen(c):
    x, y, w, h = LIST
    bezel(c, x, y, w, h)
    c.rect(x, y, w, h, (0, 0, 0))


def now_playing(c):
    x, y, w, h = NOW_PLAYING
    bezel(c, x, y, w, h, depth=1)
    c.rect(x, y, w, h, (0, 0, 0))
    # a note icon and label to its left
    note = ["...##.", "...#.#", "...#..", "...#..", ".###..", "####..", ".##..."]
    c.sprite(650, 213, note, {'#': P.TEAL})
    draw_text(c, 632, 216, "NOW", P.TEAL_MID, 3, 1, 1)


def volume_groove(c):
    x, y, w, h = VOLUME
    c.rect(x - 2, y - 1, w + 3, h + 2, P.NIGHT0)
    c.rect(x - 2, y + h + 1, w + 3, 1, P.STEEL3)
    c.rect(x, y, w, h, (4, 10, 12))
    for xx in range(x, x + w, 10):              # scale ticks under the groove
        c.put(xx, y + h + 2, P.STEEL2)
    # speaker icon
    spk = ["...#", "..##", "####", "####", "..##", "...#"]
    c.sprite(638, 253, spk, {'#': P.TEAL})
    c.put(643, 254, P.TEAL_LO)
    c.put(643, 257, P.TEAL_LO)


def category_buttons(c):
    c.rect(642, 318, 137, 41, P.STEEL0)
    c.bevel(642, 318, 137, 41, P.STEEL2, P.NIGHT0)
    for label, (x, y, w, h) in CATEGORY.items():
        keycap(c, x, y, w, h, False)
        tw = text_width(label, 5, 1, 1)
        tx = x + (w - tw) // 2
        ty = y + (h - 7) // 2
        draw_text(c, tx + 1, ty + 1, label, P.NIGHT0, 5, 1, 1)     # engraved shadow
        draw_text(c, tx, ty, label, P.TEAL_HI, 5, 1, 1)
    # a pixel arrow pointing at the buttons, and a caption
    draw_text(c, 648, 312, "BROWSE", P.TEAL_LO, 3, 1, 1)


def facade(c, rng):
    x0, x1 = 626, 793
    wall(c, x0, 22, x1 - x0, 577, P.NIGHT2, rng, rib=8, rib_col=(22, 27, 50))
    c.blend_rect(x0, 22, 3, 577, P.HAZE, 0.45)
    c.blend_rect(x1 - 4, 22, 4, 577, P.NIGHT0, 0.5)
    # roof
    c.polygon([(626, 30), (634, 22), (784, 22), (792, 30), (792, 34), (626, 34)], P.NIGHT3)
    c.rect(634, 22, 151, 1, P.STEEL4)
    c.rect(626, 34, 167, 2, P.STEEL2)
    c.rect(644, 10, 49, 12, P.NIGHT3)
    c.rect(644, 10, 49, 1, P.STEEL3)
    for xx in range(648, 690, 6):
        c.rect(xx, 13, 3, 6, P.NIGHT1)
    c.rect(772, 4, 2, 18, P.STEEL2)
    c.rect(770, 12, 6, 2, P.STEEL2)
    c.rect(770, 0, 6, 4, P.RED_LO)
    c.rect(771, 0, 4, 3, P.RED)
    draw_text(c, 700, 26, "K2-AMP", P.TEAL, 3, 1, 1)
    c.rect(726, 27, 2, 2, P.RED)
    c.rect(730, 27, 2, 2, P.TEAL)


def lower_facade(c, rng):
    """Below the buttons: windows, a hanging sign, the shop window where the cat sits."""
    for y in (366, 392, 418, 444):
        for x in (634, 656, 678, 700, 722, 744):
            window(c, x, y, 14, 18, rng.random() < 0.4, rng)
    ledge(c, 626, 362, 167)
    ledge(c, 626, 466, 167)
    # hanging neon sign on the right wall
    c.rect(779, 372, 20, 85, P.STEEL1)
    c.frame(779, 372, 20, 85, P.NIGHT0)
    c.rect(780, 373, 18, 83, (20, 8, 18))
    c.rect(772, 380, 7, 2, P.STEEL2)
    c.rect(772, 446, 7, 2, P.STEEL2)
    for i, ch in enumerate("DEMO"):
        draw_text(c, 786, 380 + i * 18, ch, P.PINK, 5, 1, 1)
        c.put(788, 380 + i * 18 + 3, mix(P.PINK, (255, 255, 255), 0.6))
    # shop window with a sill where the cat sits
    c.rect(634, 478, 82, 38, P.NIGHT0)
    c.vgradient(636, 480, 78, 32, mix(P.WARM, P.WARM_HI, 0.3), P.WARM_MID)
    for xx in (662, 688):
        c.rect(xx, 480, 2, 32, P.WARM_LO)
    draw_text(c, 642, 484, "TEA", P.WARM_LO, 3, 1, 1)
    c.rect(632, 512, 86, 3, P.STEEL3)
    c.rect(632, 515, 86, 1, P.NIGHT0)
    # door with a teal lamp
    c.rect(734, 486, 36, 64, P.NIGHT0)
    c.rect(736, 488, 32, 62, P.STEEL1)
    c.rect(751, 488, 2, 62, P.NIGHT0)
    c.rect(738, 492, 12, 20, P.TEAL_LO)
    c.rect(754, 492, 12, 20, P.TEAL_LO)
    c.rect(749, 478, 6, 4, P.TEAL_HI)
    c.blend_rect(740, 482, 24, 4, P.TEAL, 0.3)
    c.rect(640, 530, 30, 20, P.STEEL0)         # a low wall box
    c.rect(640, 530, 30, 1, P.STEEL2)
