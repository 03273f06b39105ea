"""The four sprite strips. Each frame starts from the skin beneath its sprite and changes only
pixels inside its one-pixel border, so the sprite never shows a seam."""
import numpy as np

from .canvas import Canvas, mix
from .figures import (FIG, WALK_LEFT, STAND_LEFT, FRONT, HEAD_LOOK, FALL, LYING, mirror)
from .layout import SPRITES
from . import rooms
from . import palette as P


def clipped(base, draw, box):
    """Run draw(canvas) on a copy of base and keep its changes only inside box (inclusive)."""
    work = base.copy()
    draw(work)
    x0, y0, x1, y1 = box
    out = base.copy()
    out.px[y0:y1 + 1, x0:x1 + 1] = work.px[y0:y1 + 1, x0:x1 + 1]
    return out


def figure(c, x, y, rows):
    c.sprite(x, y, rows, FIG)


def floor_shadow(c, x, w, y):
    c.blend_rect(x, y, w, 1, P.NIGHT0, 0.35)


def crop_of(skin, name):
    x, y, w, h, _ = SPRITES[name]
    return skin.crop(x, y, w, h)


# --- winani: a figure walks in from the right and out again -----------------------------------
def winani_frames(skin):
    base = crop_of(skin, "winani")
    glass = rooms.WINANI_GLASS
    feet = glass[3]
    plan = [None]
    for i, x in enumerate((44, 41, 38, 35, 32, 29, 26)):
        plan.append((x, WALK_LEFT[i % 4]))
    plan += [(24, STAND_LEFT), (24, FRONT), (24, FRONT), (24, mirror(STAND_LEFT))]
    for i, x in enumerate((27, 30, 33, 36, 39, 42, 45)):
        plan.append((x, mirror(WALK_LEFT[i % 4])))
    plan.append(None)
    frames = []
    for step in plan:
        if step is None:
            frames.append(base.copy())
            continue
        x, rows = step

        def draw(c, x=x, rows=rows):
            floor_shadow(c, x, len(rows[0]), feet)
            figure(c, x, feet - len(rows) + 1, rows)
        frames.append(clipped(base, draw, glass))
    assert len(frames) == SPRITES["winani"][4]
    return frames


# --- winani2: a figure, a dark cloud, a heap that fades ----------------------------------------
HEAP = ["..##..", ".#hh#.", "#hhhh#"]
HEAP_PAL = {'#': (34, 30, 34), 'h': (60, 54, 58)}


def cloud(c, cx, cy, r, dark):
    """A lumpy dark cloud of radius r around (cx, cy)."""
    col = mix((70, 74, 90), (24, 24, 34), dark)
    for dx, dy, rr in ((0, 0, r), (-r, 1, r * 0.7), (r, 1, r * 0.7), (-r // 2, -1, r * 0.8),
                       (r // 2, -1, r * 0.8)):
        yy, xx = np.mgrid[0:c.h, 0:c.w]
        m = ((xx - (cx + dx)) ** 2 + ((yy - (cy + dy)) * 1.6) ** 2) <= rr * rr
        c.px[m] = col
    c.blend_rect(cx - r, cy + 2, 2 * r + 1, 1, P.NIGHT0, 0.3)


def winani2_frames(skin):
    base = crop_of(skin, "winani2")
    glass = rooms.WINANI2_GLASS
    feet = glass[3]
    hx = 21                                   # where the figure stops
    walk_in = [(-5, 0), (-1, 1), (3, 2), (7, 3), (10, 0), (13, 1), (16, 2), (19, 3)]
    walk_out = [(25, 0), (29, 1), (33, 2), (37, 3), (41, 0), (45, 1), (49, 2)]
    frames = [base.copy()]

    def person(c, x, rows):
        floor_shadow(c, x, len(rows[0]), feet)
        figure(c, x, feet - len(rows) + 1, rows)

    for x, k in walk_in:                                           # frames 1..8
        frames.append(clipped(base, lambda c, x=x, k=k: person(c, x, mirror(WALK_LEFT[k])),
                              glass))
    frames.append(clipped(base, lambda c: person(c, hx, mirror(STAND_LEFT)), glass))   # 9
    frames.append(clipped(base, lambda c: person(c, hx, FRONT), glass))               # 10
    for i in range(8):                                             # 11..18 the cloud forms
        def draw(c, i=i):
            c.blend_rect(*_box(glass), P.NIGHT0, 0.04 * (i + 1))
            person(c, hx, FRONT)
            cloud(c, hx + 3, 6, 1 + i // 2 + (1 if i > 4 else 0), i / 7)
        frames.append(clipped(base, draw, glass))
    for i in range(4):                                             # 19..22 rain and a flash
        def draw(c, i=i):
            if i == 1:
                c.blend_rect(*_box(glass), (220, 230, 255), 0.35)
            else:
                c.blend_rect(*_box(glass), P.NIGHT0, 0.32)
            person(c, hx, FRONT)
            cloud(c, hx + 3, 6, 5, 1.0)
            for k in range(5):
                rx = hx - 1 + k * 2
                ry = 10 + ((k * 3 + i * 2) % 5)
                c.put(rx, ry, (150, 180, 230))
            if i == 1:
                for yy, xx in ((10, 25), (11, 24), (12, 24), (13, 25), (14, 24)):
                    c.put(xx, yy, (255, 250, 190))
        frames.append(clipped(base, draw, glass))
    for i in range(2):                                             # 23..24 the cloud goes
        def draw(c, i=i):
            c.blend_rect(*_box(glass), P.NIGHT0, 0.2 - 0.1 * i)
            person(c, hx + 3 * i, FRONT if i == 0 else mirror(STAND_LEFT))
            if i == 1:
                c.sprite(hx - 1, feet - 2, HEAP, HEAP_PAL)
            cloud(c, hx + 3, 5, 3 - 2 * i, 0.8)
        frames.append(clipped(base, draw, glass))
    for n, (x, k) in enumerate(walk_out):                          # 25..31 walks out
        def draw(c, x=x, k=k, n=n):
            c.sprite(hx - 1, feet - 2, HEAP, HEAP_PAL)
            if n < 3:
                c.put(hx + 2, feet - 4 - n, (120, 120, 130))         # a wisp of smoke
            person(c, x, mirror(WALK_LEFT[k]))
        frames.append(clipped(base, draw, glass))
    for a in (0.85, 0.65, 0.45, 0.25, 0.1):                        # 32..36 the heap fades
        def draw(c, a=a):
            heap = c.copy()
            heap.sprite(hx - 1, feet - 2, HEAP, HEAP_PAL)
            c.px[:] = np.round(c.px * (1 - a) + heap.px * a).astype(np.uint8)
        frames.append(clipped(base, draw, glass))
    frames.append(base.copy())                                     # 37 the empty room
    assert len(frames) == SPRITES["winani2"][4]
    return frames


def _box(glass):
    x0, y0, x1, y1 = glass
    return x0, y0, x1 - x0 + 1, y1 - y0 + 1


# --- i_ani: the blind rises, a figure looks out, drops onto the ledge -------------------------
def iani_frames(skin):
    base = crop_of(skin, "iani")
    x0, y0, x1, y1 = rooms.IANI_GLASS
    inner = (1, 1, 23, 42)
    ledge = rooms.IANI_LEDGE_Y
    frames = [base.copy()]

    def open_window(c, rows):
        rooms.iani_window(c, blind_rows=rows)

    for rows in (14, 11, 8, 5, 2, 1):                               # 1..6
        frames.append(clipped(base, lambda c, r=rows: open_window(c, r), inner))

    def head(c, top, look):
        rows = HEAD_LOOK[look]
        visible = [r for j, r in enumerate(rows) if top + j <= y1]
        figure(c, 9, top, visible)

    looks = [(17, "ahead"), (13, "ahead"), (11, "left"), (11, "right"), (11, "down"),
             (11, "ahead")]
    frames.append(clipped(base, lambda c: open_window(c, 1), inner))          # 7
    for top, look in looks:                                                   # 8..13
        frames.append(clipped(base, lambda c, t=top, lk=look: (open_window(c, 1),
                                                               head(c, t, lk)), inner))

    def on_sill(c, top, rows):
        open_window(c, 1)
        figure(c, 9, top, rows)

    down = HEAD_LOOK["down"][:5] + FRONT[5:]
    frames.append(clipped(base, lambda c: on_sill(c, 10, FRONT[:12]), inner))   # 14
    frames.append(clipped(base, lambda c: on_sill(c, 6, FRONT), inner))         # 15
    frames.append(clipped(base, lambda c: on_sill(c, 6, down), inner))          # 16
    frames.append(clipped(base, lambda c: on_sill(c, 4, FALL), inner))          # 17
    for top in (10, 16, 21):                                                    # 18..20
        frames.append(clipped(base, lambda c, t=top: on_sill(c, t, FALL), inner))

    lie_top = ledge - len(LYING)

    def lying(c, stars=None, dust=False):
        open_window(c, 1)
        figure(c, 5, lie_top, LYING)
        if dust:
            for x, y in ((3, ledge - 1), (2, ledge - 2), (21, ledge - 1), (22, ledge - 2)):
                c.put(x, y, (150, 150, 160))
        if stars is not None:
            for k in range(3):
                ang = stars + k * 2.1
                sx = 7 + int(round(3.5 * np.cos(ang)))
                sy = lie_top - 3 + int(round(1.5 * np.sin(ang)))
                c.put(sx, sy, FIG['y'])

    frames.append(clipped(base, lambda c: lying(c, dust=True), inner))          # 21
    for i in range(8):                                                          # 22..29
        frames.append(clipped(base, lambda c, i=i: lying(c, stars=i * 0.8), inner))
    frames.append(clipped(base, lying, inner))                                  # 30
    assert len(frames) == SPRITES["iani"][4]
    return frames


# --- light: bright and dim glow of the lamp ---------------------------------------------------
def light_frames(skin):
    dim = crop_of(skin, "light")
    bright = dim.copy()
    f = rooms.lamp_field(bright.w, bright.h, 0.9)
    bright.add_light(f, P.WARM, 0.45)
    bright.add_light(f ** 3, (255, 255, 230), 0.25)
    rooms.lamp(bright, True)
    return [bright, dim]


def strip(frames):
    w, h = frames[0].w, frames[0].h
    out = Canvas(w * len(frames), h)
    for i, f in enumerate(frames):
        out.paste(f, i * w, 0)
    return out


BUILDERS = {"iani": iani_frames, "light": light_frames, "winani": winani_frames,
            "winani2": winani2_frames}
