#!/usr/bin/python3
"""The real program on a Wayland output of scale 2 (2400 x 1600 device pixels, 1200 x 800
logical; sway's headless backend, or weston's X11 backend): the window at twice its size, pixel
for pixel the picture it shows at scale 1, its outline, pointers, clicks, drag and full-screen
viewer scaled alike, and a picture the viewer shows reduced decoded for the output's device
pixels.

    scaled_wayland_tests.py scaled[_weston] PROGRAM VIRTUAL_POINTER VIRTUAL_KEYBOARD SKIN_BMP

A compositor of the same kind at scale 1 runs the program first, for the picture to compare;
the pointer's coordinates are device pixels throughout.
"""
import os
import sys
import time

import numpy as np

import headless_sway
import wayland_window_tests as ww
from headless_sway import BACK, Failure, check, wait_until

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import reduced_picture  # noqa: E402
from still_frame import still_frame  # noqa: E402

DEVICE = (2400, 1600)  # the picture's own proportions: a picture of 3:2 fills it exactly
GFX, PREVIEW, SKIN_SPOT = ww.GFX, ww.PREVIEW, ww.SKIN_SPOT
JPEG = "deep-field-6000x4000.jpg"  # the second picture of GFX


class Sway(ww.Sway):
    """sway with its one output of DEVICE pixels at `scale`."""

    doubles_pointers_square = True  # a pointer image of scale 1 shows as 2 x 2 squares

    def __init__(self, scale):
        headless_sway.Sway.__init__(self, screen=DEVICE, config=[f"output HEADLESS-1 scale {scale}"])
        self.keyboard = None
        self.pointer = None
        self.scale = scale

    def viewer_rect(self, app):
        logical = (DEVICE[0] // self.scale, DEVICE[1] // self.scale)
        for _, rect, full, _ in self.windows(app.p.pid):
            if full and rect[2:] == logical:
                return rect
        return None


class Weston(ww.Weston):
    """weston with its one output of DEVICE pixels at `scale`."""

    # weston enlarges a pointer image of scale 1 (SDL hands ours over so) with a smoothing
    # filter: it shows at its size, but cannot be told from another by its pixels.
    doubles_pointers_square = False

    def __init__(self, scale):
        super().__init__(screen=(DEVICE[0] // scale, DEVICE[1] // scale), scale=scale)


COMPOSITORS = {"scaled": Sway, "scaled_weston": Weston}


class Presenter(ww.Presenter):
    def __init__(self, desk, extra_env=None):
        self.scale = desk.scale
        super().__init__(desk, extra_env)

    def at(self, point):
        """A logical point of the main window in device pixels."""
        return ((self.rect[0] + point[0]) * self.scale, (self.rect[1] + point[1]) * self.scale)

    def shot(self):
        k, (x, y) = self.scale, self.at((0, 0))
        return self.desk.shot()[y:y + 599 * k, x:x + 800 * k]


def enlarged(a, k):
    return np.kron(a, np.ones((k, k), dtype=a.dtype))


def blocks_torn(shot):
    """Pixels whose 2 x 2 square is not of one colour."""
    return int((shot != enlarged(shot[::2, ::2], 2)).sum())


def reference(desk):
    """The program at scale 1 after a click on GFX: its frame where it stands still."""
    app = Presenter(desk)
    time.sleep(0.3)
    desk.pointer.click(*app.at(GFX))
    desk.pointer.to(5, 5)
    time.sleep(0.8)
    return still_frame(app.shot)


def expect_cursor(desk, want, at, where):
    if desk.doubles_pointers_square:
        ww.expect_cursor(desk, want, at, f"{where}, doubled", scale=2)


def sharp_picture(desk):
    """One step on, the 6000 x 4000 JPEG fills the output: decoded for its 2400 x 1600 device
    pixels, as djpeg decodes it at the smallest M/8 not below that (4/8) and an area filter
    reduces it; not decoded for 1200 x 800 and doubled."""
    desk.keyboard.keys("Right")
    rows = slice(120, DEVICE[1])  # below the arrows, which lie over the picture's top

    def shown():
        shot = desk.shot()
        return [shot] if (shot[1000, 10:-10] != 0).any() else None
    time.sleep(1.0)
    got = wait_until(shown, "the JPEG over the output")[0][rows]
    got = np.dstack([(got >> 16) & 255, (got >> 8) & 255, got & 255]).astype(np.int32)
    path = os.path.join(os.path.dirname(ww.PROGRAM), "Artpack", "GFX", JPEG)
    wrong, figures = reduced_picture.compare(got, path, "4/8", (3000, 2000), DEVICE, rows)
    check(wrong is None, wrong)
    print(f"the viewer's JPEG: {figures}")


def scenario_scaled(desk, frame1, still):
    pointer = desk.pointer
    app = Presenter(desk, {"WAYLAND_DEBUG": "client"})
    mask, _ = ww.skin_mask()

    # The window covers 1600 x 1198 device pixels: the skin inside its outline doubled, the
    # background outside it; and its buffers are of that size, at scale 2.
    def outlined():
        shot = app.shot()
        return [shot] if shot.shape == (1198, 1600) and (shot[~enlarged(mask, 2)] == BACK).all() else None
    shot = wait_until(outlined, "the background behind every cut-away pixel, doubled")[0]
    check(float((shot[enlarged(mask, 2)] == BACK).mean()) < 0.01, "the background shows inside the outline")
    err = app.stderr()
    check(".set_buffer_scale(2)" in err, "no buffer of scale 2 asked for")
    check("0, 1600, 1198, 6400, 0)" in err, "no buffer of 1600 x 1198 pixels")

    # Pointers: the skin's doubled; none of ours over a cut-away pixel, which no press reaches.
    pointer.to(*app.at(SKIN_SPOT))
    expect_cursor(desk, "OFF", pointer.at, "over the skin")
    ys, xs = np.nonzero(~mask[:590])
    cx, cy = int(xs[len(xs) // 2]), int(ys[len(ys) // 2])
    pointer.to(*app.at((cx, cy)))
    expect_cursor(desk, "another pointer", pointer.at, f"over the cut-away pixel {cx},{cy}")
    before = ww.presses_seen(app)
    pointer.send("down")
    pointer.send("up")
    time.sleep(0.3)
    check(ww.presses_seen(app) == before, f"a press on the cut-away pixel {cx},{cy} reached the program")

    # A drag on the skin moves the window by the pointer's way, in logical pixels.
    x0, y0, _, _ = app.rect
    start = app.at(SKIN_SPOT)
    pointer.to(*start)
    time.sleep(0.3)
    pointer.send("down")
    time.sleep(0.2)
    for n in range(1, 5):
        pointer.to(start[0] + 20 * n, start[1] + 12 * n)
        time.sleep(0.05)
    pointer.send("up")
    want = (x0 + 40, y0 + 24, 800, 599)
    app.rect = wait_until(lambda: (r := app.main_rect()) and ww.near(r, want) and r,
                          f"the window at {want} after a drag of 80, 48 device pixels")

    # A click at twice the place of GFX acts as GFX: the frame reduced 2:1 is scale 1's.
    pointer.click(*app.at(GFX))
    pointer.to(5, 5)

    def same_as_scale_1():
        small = app.shot()[::2, ::2]
        x, y, w, h = PREVIEW
        return [small] if np.array_equal(small[y:y + h, x:x + w], frame1[y:y + h, x:x + w]) else None
    wait_until(same_as_scale_1, "the preview of GFX's first picture, doubled")
    shot = app.shot()
    torn = blocks_torn(shot)
    check(torn == 0, f"{torn} pixels of the window are not in squares of one colour")
    differ = int(((shot[::2, ::2] != frame1) & still).sum())
    check(differ == 0, f"the window reduced 2:1 differs from scale 1's in {differ} pixels that stand still "
          f"(of {int(still.sum())})")
    spot = app.at((PREVIEW[0] + 150, PREVIEW[1] + 100))
    pointer.to(*spot)
    expect_cursor(desk, "ON", pointer.at, "over the preview with a picture")

    # The viewer covers the output's device pixels; its picture is decoded for them.
    pointer.click(*spot)
    wait_until(app.viewer, "the viewer covering the output")
    pointer.to(5, 5)
    wait_until(lambda: not (desk.shot() == BACK).any(), "the viewer covering the output (no background left)")
    desk.await_viewer_focus(app)
    sharp_picture(desk)
    desk.keyboard.keys("Escape")
    wait_until(lambda: app.viewer() is None, "the viewer closed after Esc")
    desk.keyboard.keys("Escape")
    status = app.ended(10)
    check(status == 0, f"the program ended with {status} after the second Esc")


def main():
    scenario = ww.SCENARIO
    make = COMPOSITORS[scenario]
    desk = None
    try:
        for scale in (1, 2):
            desk = make(scale)
            desk.start_devices()
            if scale == 1:
                frame1, still = reference(desk)
                ww.stop_all(desk)
            else:
                scenario_scaled(desk, frame1, still)
        print(f"{scenario}: ok")
        return 0
    except Failure as e:
        print(f"{scenario}: FAILED: {e}")
        for app in ww.LIVE:
            print("program stderr:", app.stderr()[-2000:])
        return 1
    finally:
        if desk:
            ww.stop_all(desk)


if __name__ == "__main__":
    sys.exit(main())
