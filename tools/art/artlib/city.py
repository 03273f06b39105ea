"""The night city of the skin: the middle skyline, the left tower, the street and the screen frame."""
import numpy as np

from .canvas import mix, glow, ellipse_mask
from .facade import wall, window, window_grid, ledge
from .pixfont import draw_text, text_width, text_mask
from . import palette as P


def skyline(c, rng):
    """Buildings behind the big screen, between the towers."""
    wall(c, 148, 132, 53, 61, P.NIGHT3, rng, rib=6, rib_col=P.NIGHT2)
    c.rect(160, 124, 17, 8, P.STEEL1)
    c.rect(162, 126, 5, 3, P.STEEL2)
    window_grid(c, 154, 140, 4, 3, 7, 9, 11, 15, rng, 0.45)
    # pitched-roof building with a mast
    wall(c, 196, 94, 57, 99, P.NIGHT2, rng)
    for y in range(94, 113):
        half = int((y - 94) * 28 / 18)
        c.rect(196, y, 224 - half - 196, 1, (0, 0, 0))
    c.polygon([(196, 112), (224, 94), (252, 112)], P.NIGHT3)
    c.line(196, 112, 224, 94, P.STEEL3)
    c.line(224, 94, 252, 112, P.NIGHT1)
    c.rect(223, 70, 3, 24, P.STEEL2)
    c.rect(218, 78, 13, 1, P.STEEL2)
    c.rect(220, 86, 9, 1, P.STEEL2)
    window_grid(c, 202, 120, 4, 4, 8, 11, 12, 17, rng, 0.5)
    # the sign's building
    wall(c, 252, 118, 277, 75, P.NIGHT3, rng, rib=12, rib_col=P.NIGHT2)
    ledge(c, 252, 118, 277)
    window_grid(c, 258, 128, 22, 4, 8, 10, 12, 16, rng, 0.35)
    # stepped spire tower
    wall(c, 528, 96, 53, 97, P.NIGHT2, rng, rib=4, rib_col=P.NIGHT3)
    wall(c, 546, 72, 17, 24, P.NIGHT3, rng)
    c.rect(546, 72, 17, 1, P.STEEL3)
    c.rect(528, 96, 53, 1, P.STEEL3)
    c.polygon([(552, 72), (553, 36), (554, 36), (556, 72)], P.STEEL2)
    c.rect(552, 33, 3, 3, P.RED)
    window_grid(c, 533, 104, 4, 5, 6, 12, 12, 17, rng, 0.4)
    for i in range(3):
        c.rect(550, 78 + i * 6, 9, 2, P.TEAL_LO)
    # low building by the right tower
    wall(c, 576, 140, 53, 53, P.NIGHT3, rng)
    ledge(c, 576, 140, 53)
    window_grid(c, 582, 148, 4, 3, 8, 9, 12, 14, rng, 0.5)


def moon(c):
    m = ellipse_mask(c.w, c.h, (594, 30, 630, 66))
    yy, xx = np.nonzero(m)
    for y, x in zip(yy, xx):
        t = ((x - 602) ** 2 + (y - 40) ** 2) ** 0.5 / 34
        c.px[y, x] = mix(P.MOON, (150, 170, 170), min(t, 1.0))
    for cx, cy, r in ((606, 52, 3), (616, 42, 2), (603, 38, 2)):
        crater = ellipse_mask(c.w, c.h, (cx - r, cy - r, cx + r, cy + r)) & m
        c.px[crater] = (c.px[crater] * 0.85).astype(np.uint8)


def sign_board(c):
    """The rooftop sign with the group's name in neon."""
    pts = [(246, 26), (254, 18), (526, 18), (534, 26), (534, 88), (526, 96), (254, 96), (246, 88)]
    c.polygon(pts, P.STEEL1)
    inner = [(250, 28), (256, 22), (524, 22), (530, 28), (530, 86), (524, 92), (256, 92),
             (250, 86)]
    c.polygon(inner, (6, 10, 16))
    # scan lines on the dark sign face
    for y in range(23, 92, 2):
        row = c.px[y, 250:531]
        dark = (row.sum(axis=1) < 60)
        row[dark] = (10, 16, 24)
    for x, y in ((252, 24), (528, 24), (252, 90), (528, 90)):
        c.rect(x - 1, y - 1, 2, 2, P.STEEL3)        # bolts
    # big letters
    word = "KRYLA"
    scale = 6
    m = text_mask(word, 5, scale, 2)
    h, w = m.shape
    x0 = 390 - w // 2
    y0 = 27
    full = np.zeros((c.h, c.w), bool)
    full[y0:y0 + h, x0:x0 + w] = m
    halo = glow(full, 4)
    face = np.zeros((c.h, c.w), bool)
    face[23:92, 250:531] = True
    c.add_light(halo * face, P.TEAL, 0.55)
    # neon tube look: bright core, teal rim
    core = full.copy()
    core[:, :] = False
    er = full.copy()
    er[1:, :] &= full[:-1, :]
    er[:-1, :] &= full[1:, :]
    er[:, 1:] &= full[:, :-1]
    er[:, :-1] &= full[:, 1:]
    c.px[full] = P.TEAL
    c.px[er] = P.TEAL_HI
    er2 = er.copy()
    er2[1:, :] &= er[:-1, :]
    er2[:-1, :] &= er[1:, :]
    er2[:, 1:] &= er[:, :-1]
    er2[:, :-1] &= er[:, 1:]
    c.px[er2] = (230, 255, 248)
    # subtitle
    sub = "ARTPACK #2"
    tw = text_width(sub, 5, 1, 2)
    draw_text(c, 390 - tw // 2, 80, sub, P.PINK, 5, 1, 2)
    # struts
    for x in (270, 330, 450, 510):
        c.rect(x, 96, 4, 22, P.STEEL1)
        c.rect(x, 96, 1, 22, P.STEEL3)
    for a, b in ((270, 330), (450, 510)):
        c.line(a + 3, 98, b, 116, P.STEEL2)
        c.line(a + 3, 116, b, 98, P.STEEL2)


def left_tower(c, rng):
    wall(c, 10, 150, 140, 449, P.NIGHT2, rng, rib=0)
    # slightly lighter sunlit-by-neon left band and a darker right edge for volume
    c.blend_rect(10, 170, 3, 429, P.HAZE, 0.5)
    c.blend_rect(143, 170, 7, 429, P.NIGHT0, 0.5)
    # roof
    c.polygon([(18, 170), (18, 156), (24, 150), (136, 150), (142, 156), (142, 170)], P.NIGHT3)
    c.rect(18, 168, 125, 2, P.STEEL2)
    c.rect(24, 150, 113, 1, P.STEEL3)
    c.polygon([(28, 150), (28, 130), (34, 124), (60, 124), (66, 130), (66, 150)], P.NIGHT3)
    c.rect(34, 124, 27, 1, P.STEEL3)
    c.rect(38, 134, 8, 12, P.WARM_MID)                # lit door of the roof hut
    c.rect(39, 135, 6, 10, P.WARM)
    c.rect(50, 134, 10, 6, P.WINDOW_OFF)
    # antenna with a red beacon
    c.rect(46, 72, 2, 52, P.STEEL2)
    c.rect(40, 92, 14, 2, P.STEEL2)
    c.rect(42, 104, 10, 1, P.STEEL2)
    c.rect(44, 66, 6, 6, P.RED_LO)
    c.rect(45, 67, 4, 4, P.RED)
    c.put(46, 68, (255, 200, 200))
    # water tank on legs
    tank = ellipse_mask(c.w, c.h, (92, 96, 124, 112))
    tank[104:133, 92:125] = True
    yy, xx = np.nonzero(tank)
    for y, x in zip(yy, xx):
        t = (x - 92) / 32
        base = mix(P.STEEL2, P.NIGHT1, t)
        if (y - 100) % 6 == 0:
            base = mix(base, P.NIGHT0, 0.5)
        c.px[y, x] = base
    c.rect(107, 90, 3, 7, P.STEEL2)
    for x in (95, 119):
        c.rect(x, 132, 3, 18, P.STEEL1)
    c.line(98, 134, 120, 148, P.STEEL1)
    c.line(120, 134, 98, 148, P.STEEL1)
    draw_text(c, 97, 114, "K2", P.TEAL_LO, 5, 1, 1)
    # windows: columns around the middle bay, the middle bay keeps the sign and the big rooms
    for j, y in enumerate(range(180, 350, 26)):
        for x in (18, 36, 54, 114, 130):
            window(c, x, y, 12, 17, rng.random() < 0.42, rng)
    for j, y in enumerate(range(180, 224, 26)):
        for x in (74, 92):
            window(c, x, y, 12, 17, rng.random() < 0.5, rng)
    for y in (258, 284, 310, 336):
        for x in (74, 92):
            window(c, x, y, 12, 17, rng.random() < 0.4, rng)
    for y in (386, 412, 438):
        for x in (18, 114, 130):
            window(c, x, y, 12, 17, rng.random() < 0.4, rng)
    for y in (176, 254, 380, 468):
        ledge(c, 10, y - 4, 140)
    # fire escape: platforms, rails and ladders down the left wall
    for y in (226, 300, 374):
        c.rect(2, y, 16, 3, P.STEEL1)
        c.rect(2, y, 16, 1, P.STEEL4)
        c.rect(2, y - 10, 2, 10, P.STEEL3)
        for yy in range(y - 9, y, 3):
            c.rect(4, yy, 12, 1, P.STEEL2)
    for y0, y1 in ((229, 300), (303, 374)):
        c.rect(13, y0, 1, y1 - y0, P.STEEL2)
        c.rect(16, y0, 1, y1 - y0, P.STEEL2)
        for yy in range(y0 + 2, y1, 4):
            c.rect(13, yy, 4, 1, P.STEEL3)


def screen_frame(c, rng):
    """The metal frame of the big screen (the preview box inside is covered at run time)."""
    x, y, w, h = 150, 193, 480, 287
    c.rect(x, y, w, h, P.STEEL1)
    c.bevel(x, y, w, h, P.STEEL4, P.NIGHT0)
    c.bevel(x + 1, y + 1, w - 2, h - 2, P.STEEL3, P.STEEL0)
    # teal inner trim, one pixel outside the box
    c.frame(156, 199, 468, 275, P.TEAL_MID)
    c.rect(157, 200, 466, 273, (0, 0, 0))
    # corner brackets and rivets
    for cx, cy in ((152, 195), (620, 195), (152, 470), (620, 470)):
        c.rect(cx, cy, 8, 8, P.STEEL2)
        c.put(cx + 3, cy + 3, P.STEEL4)
    for xx in range(176, 610, 40):
        c.put(xx, 196, P.STEEL3)
        c.put(xx, 476, P.STEEL3)
    # a small label plate on the bottom edge
    draw_text(c, 170, 475, "KRYLA VISION", P.TEAL_LO, 3, 1, 1)
    c.rect(590, 475, 3, 3, P.RED)
    c.rect(596, 475, 3, 3, P.TEAL)


def street(c, rng):
    """Street level below the screen: shop fronts, pavement, road with reflections."""
    # shop row wall
    wall(c, 150, 480, 476, 70, P.NIGHT1, rng)
    c.rect(150, 480, 476, 2, P.NIGHT0)
    # pillars carrying the screen
    for x in (190, 590):
        c.rect(x, 480, 10, 70, P.STEEL1)
        c.rect(x, 480, 2, 70, P.STEEL2)
    shops = [(206, 498, 60, "NOODLE", P.WARM), (390, 498, 74, "ARCADE", P.TEAL),
             (478, 498, 52, "24H", P.PINK), (540, 498, 44, "WASH", P.TEAL_HI)]
    for x, y, w, label, col in shops:
        c.rect(x - 2, y - 2, w + 4, 52, P.STEEL0)
        c.vgradient(x, y + 12, w, 38, mix(col, P.NIGHT0, 0.45), mix(col, P.NIGHT0, 0.8))
        for xx in range(x + 10, x + w, 14):
            c.rect(xx, y + 12, 1, 38, P.NIGHT0)
        c.rect(x, y, w, 10, P.NIGHT0)
        if label:
            tw = text_width(label, 3, 1, 1)
            draw_text(c, x + (w - tw) // 2, y + 3, label, col, 3, 1, 1)
    # awning over the noodle shop
    for i, xx in enumerate(range(204, 270, 6)):
        c.rect(xx, 508, 6, 4, P.RED_LO if i % 2 else P.WARM_LO)
    # pavement and road
    c.rect(10, 550, 783, 8, P.STEEL1)
    c.rect(10, 550, 783, 1, P.STEEL3)
    for xx in range(14, 790, 22):
        c.rect(xx, 551, 1, 7, P.STEEL0)
    c.vgradient(10, 558, 783, 41, (14, 16, 26), (6, 7, 12))
    for xx in range(30, 790, 48):
        c.rect(xx, 578, 24, 2, (60, 64, 70))
    # neon reflections on the wet road
    for x, w, col in ((206, 60, P.WARM), (390, 74, P.TEAL), (478, 52, P.PINK),
                      (660, 60, P.TEAL), (40, 60, P.WARM)):
        for j, yy in enumerate(range(560, 596, 3)):
            a = 0.28 * (1 - j / 12)
            off = int(rng.integers(-3, 4))
            c.blend_rect(x + 6 + off, yy, w - 12, 1, col, a)


def car(c, x, y, body, facing=1):
    """A car of 44 x 14 pixels with its lights on; facing 1 drives to the right."""
    from .canvas import Canvas
    k = Canvas(44, 14, (255, 0, 255))
    k.polygon([(11, 6), (16, 0), (30, 0), (36, 6)], mix(body, P.NIGHT0, 0.2))
    k.polygon([(14, 6), (18, 2), (22, 2), (22, 6)], (40, 80, 90))
    k.polygon([(24, 6), (24, 2), (29, 2), (33, 6)], (40, 80, 90))
    k.put(18, 2, (150, 210, 210))
    k.rect(1, 6, 42, 5, body)
    k.rect(0, 7, 44, 3, body)
    k.rect(1, 6, 42, 1, mix(body, (255, 255, 255), 0.35))
    k.rect(2, 9, 40, 1, mix(body, P.NIGHT0, 0.4))
    for wx in (9, 34):
        k.rect(wx - 3, 10, 7, 4, (10, 10, 14))
        k.rect(wx - 1, 11, 3, 2, (90, 96, 110))
    k.rect(43, 7, 1, 2, (255, 250, 210))
    k.rect(0, 7, 1, 2, P.RED)
    if facing < 0:
        k.px = k.px[:, ::-1].copy()
    keep = ~np.all(k.px == (255, 0, 255), axis=2)
    c.px[y:y + 14, x:x + 44][keep] = k.px[keep]
    front = x + 44 if facing > 0 else x - 1
    for d in range(1, 40):                     # headlight beam on the wet road
        half = d // 4
        c.blend_rect(front + (d if facing > 0 else -d), y + 8 - half, 1, 2 * half + 2,
                     (255, 240, 200), 0.22 * (1 - d / 40))
    back = x - 1 if facing > 0 else x + 44
    c.blend_rect(back - 3 if facing > 0 else back, y + 6, 4, 4, P.RED, 0.3)


def shop_interiors(c):
    """What one sees through the shop windows: lanterns, arcade screens, shelves."""
    for lx in (214, 232, 250):                             # noodle bar lanterns and counter
        c.rect(lx, 512, 5, 6, P.RED)
        c.rect(lx + 1, 513, 3, 4, (255, 150, 90))
    c.rect(206, 534, 60, 4, P.WARM_LO)
    c.rect(206, 533, 60, 1, P.WARM)
    for sx in (218, 240):                                  # two guests on stools
        c.sprite(sx, 522, [".hh.", "hhhh", ".hh.", "jjjj", "jjjj", "jjjj", ".jj.", ".pp."],
                 {'h': (30, 20, 20), 'j': (40, 30, 40), 'p': (20, 20, 26)})
    for ax in (394, 414, 434, 452):                        # arcade cabinets
        c.rect(ax, 518, 12, 32, (16, 18, 30))
        c.rect(ax + 2, 521, 8, 7, P.TEAL_HI if ax % 40 < 20 else P.PINK)
        c.rect(ax + 3, 522, 6, 5, (30, 60, 90))
        c.put(ax + 4, 524, (255, 255, 200))
        c.rect(ax + 1, 531, 10, 2, P.STEEL2)
    for sy in (516, 526, 536):                             # shelves of the all-night shop
        c.rect(482, sy, 44, 1, (120, 40, 70))
        for i, bx in enumerate(range(483, 524, 4)):
            c.rect(bx, sy - 4, 3, 4, (P.WARM, P.TEAL_HI, (240, 240, 240))[(bx + sy) % 3])
    for px_, col in ((282, P.TEAL), (300, P.PINK)):       # posters on the wall
        c.rect(px_, 504, 14, 20, mix(col, P.NIGHT0, 0.5))
        c.rect(px_ + 2, 507, 10, 5, col)
        c.rect(px_ + 2, 514, 10, 1, (200, 200, 200))
        c.rect(px_ + 2, 517, 7, 1, (160, 160, 160))
    for dx in (544, 564):                                  # the launderette's drums
        c.rect(dx, 526, 16, 18, (200, 206, 210))
        c.rect(dx + 3, 529, 10, 10, (20, 40, 60))
        c.rect(dx + 4, 530, 8, 8, (50, 110, 140))
        c.rect(dx + 5, 531, 3, 2, (190, 230, 240))
    c.sprite(592, 520, ["#..#.###", "#.#.....", "##....#.", "#.#..#..", "#..#.###"],
             {'#': P.TEAL})                                # a tag on the pillar


def haze(c):
    """Distance haze over the skyline: the far buildings fade into the city's glow."""
    for y in range(0, 193):
        a = 0.22 * (1 - y / 193)
        c.blend_rect(148, y, 481, 1, P.HAZE, a)
