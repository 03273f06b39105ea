"""Small things in the scene under the hidden hot-spots: a sign, a cat, a switch."""
from . import palette as P
from .canvas import mix
from .figures import CAT_SIT, CAT, SWITCH, SWITCH_PAL
from .pixfont import draw_text


def open_sign(c, x, y):
    """The small neon OPEN sign at (88, 234), 21 x 14."""
    c.rect(x, y, 21, 14, P.NIGHT0)
    c.frame(x, y, 21, 14, P.STEEL2)
    c.rect(x + 1, y + 1, 19, 12, (26, 6, 20))
    c.frame(x + 2, y + 2, 17, 10, P.PINK_LO)
    draw_text(c, x + 3, y + 5, "OPEN", P.PINK, 3, 1, 1)
    c.rect(x + 9, y - 3, 1, 3, P.STEEL2)          # hanging wires
    c.rect(x + 4, y - 3, 1, 3, P.STEEL2)
    c.rect(x + 16, y - 3, 1, 3, P.STEEL2)


def cat(c, x, y):
    c.sprite(x, y, CAT_SIT, CAT)


def switch_box(c, x, y):
    c.sprite(x, y, SWITCH, SWITCH_PAL)
    c.rect(x + 3, y + 12, 1, 38, P.STEEL1)        # conduit down to the street


def left_ground_floor(c, rng):
    """Door, a lit transom, a bin, and the switch beside the door."""
    c.rect(96, 482, 32, 68, P.NIGHT0)
    c.rect(98, 492, 28, 58, P.STEEL1)
    c.rect(111, 492, 2, 58, P.NIGHT0)
    c.rect(98, 484, 28, 6, P.WARM)
    c.rect(100, 485, 24, 4, P.WARM_HI)
    c.blend_rect(94, 490, 36, 8, P.WARM, 0.18)
    c.rect(22, 526, 18, 24, P.STEEL1)             # a bin
    c.rect(21, 524, 20, 3, P.STEEL2)
    for xx in range(24, 40, 4):
        c.rect(xx, 528, 1, 20, P.STEEL0)
    c.rect(46, 486, 26, 34, P.NIGHT0)             # a small dark window
    c.rect(47, 487, 24, 32, mix(P.WINDOW_OFF, P.HAZE, 0.3))
    c.rect(58, 487, 1, 32, P.NIGHT0)
