"""The window's outline: which skin pixels belong to the window (everything else is key colour).

The top edge follows the rooftops, the sign, the spire, the antennas and the moon; fire escapes
and a hanging sign notch the sides; the bottom corners are rounded.
"""
import numpy as np

from .canvas import polygon_mask, ellipse_mask
from .layout import SKIN_W, SKIN_H


def rounded_corner(mask, cx, cy, r, corner):
    """Cut a quarter circle of radius r into the corner whose square starts at cx, cy."""
    for j in range(r):
        for i in range(r):
            # distance from the circle centre inside the corner square
            dx = (r - 0.5 - i) if corner in ("bl", "tl") else (i + 0.5)
            dy = (r - 0.5 - j) if corner in ("tl", "tr") else (j + 0.5)
            if dx * dx + dy * dy > r * r:
                x = cx + i
                y = cy + j
                mask[y, x] = False


def build():
    m = np.zeros((SKIN_H, SKIN_W), bool)
    W, H = SKIN_W, SKIN_H

    def poly(pts):
        nonlocal m
        m |= polygon_mask(W, H, pts)

    def box(x0, y0, x1, y1):      # inclusive corners
        m[y0:y1 + 1, x0:x1 + 1] = True

    # Left tower: body, stepped roof, hut, antenna, water tank.
    box(10, 170, 149, 598)
    poly([(18, 170), (18, 156), (24, 150), (136, 150), (142, 156), (142, 170)])
    poly([(28, 150), (28, 130), (34, 124), (60, 124), (66, 130), (66, 150)])
    box(46, 72, 47, 124)
    box(44, 66, 49, 71)
    box(40, 92, 53, 93)
    m |= ellipse_mask(W, H, (92, 96, 124, 112))
    box(92, 104, 124, 132)
    box(95, 132, 97, 150)
    box(119, 132, 121, 150)
    poly([(97, 134), (99, 134), (121, 148), (119, 148)])
    poly([(119, 134), (121, 134), (99, 148), (97, 148)])
    box(107, 90, 109, 96)        # tank vent

    # Fire escape platforms sticking out of the left wall.
    for y in (226, 300, 374):
        box(2, y, 10, y + 2)
        box(2, y - 10, 3, y)

    # Middle skyline behind the big screen.
    box(148, 132, 200, 192)
    box(160, 124, 176, 132)                      # roof box
    poly([(196, 192), (196, 112), (224, 94), (252, 112), (252, 192)])
    box(223, 70, 225, 94)                        # mast on the pitched roof
    box(252, 118, 528, 192)                      # the sign's building
    poly([(246, 26), (254, 18), (526, 18), (534, 26), (534, 88), (526, 96), (254, 96),
          (246, 88)])                            # sign board
    for x in (270, 330, 450, 510):
        box(x, 96, x + 3, 118)                   # sign struts
    poly([(528, 192), (528, 96), (546, 96), (546, 72), (562, 72), (562, 96), (580, 96),
          (580, 192)])
    poly([(552, 72), (553, 36), (554, 36), (556, 72)])   # spire needle
    box(576, 140, 628, 192)
    m |= ellipse_mask(W, H, (594, 30, 630, 66))        # moon rising behind the right tower

    # The big screen's frame and the street below it.
    box(148, 192, 630, 598)

    # Right tower with chamfered roof, roof box, antenna and a hanging sign on its right side.
    poly([(626, 598), (626, 30), (634, 22), (784, 22), (792, 30), (792, 598)])
    box(644, 10, 692, 22)
    box(772, 4, 773, 22)
    box(770, 0, 775, 3)
    box(770, 12, 775, 13)
    box(779, 372, 798, 456)

    # Rounded bottom corners.
    rounded_corner(m, 10, 587, 12, "bl")
    rounded_corner(m, 781, 587, 12, "br")
    m[0, 0] = False
    m[H - 1, :] = False
    return m
