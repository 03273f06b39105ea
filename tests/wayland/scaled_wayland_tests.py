#!/usr/bin/python3
"""The real program on a Wayland output of scale 2 (sway's headless backend, 2400 x 1600 device
pixels, 1200 x 800 logical): the window at twice its size, pixel for pixel the picture it shows
at scale 1, its outline, pointers, clicks and full-screen viewer scaled alike, and a picture the
viewer shows reduced decoded for the output's device pixels.

    scaled_wayland_tests.py scaled PROGRAM VIRTUAL_POINTER VIRTUAL_KEYBOARD SKIN_BMP

The same compositor first runs the program on the output at scale 1, for the picture to
compare; the pointer's coordinates are device pixels throughout.
"""
import io
import os
import subprocess
import sys
import time

import numpy as np
from PIL import Image

import headless_sway
import wayland_window_tests as ww
from headless_sway import BACK, Failure, check, wait_until

DEVICE = (2400, 1600)  # the picture's own proportions: a picture of 3:2 fills it exactly
GFX, PREVIEW, SKIN_SPOT = ww.GFX, ww.PREVIEW, ww.SKIN_SPOT
# The analyser and the scenery's sprites (src/main/control_table.h): they move when they will.
MOVING = [(634, 47, 129, 57), (707, 266, 25, 44), (325, 489, 47, 25), (53, 438, 49, 24),
          (673, 496, 10, 16), (88, 234, 21, 14), (49, 391, 54, 32), (78, 506, 7, 12)]
JPEG = "deep-field-6000x4000.jpg"  # the second picture of GFX


class Sway(ww.Sway):
    def __init__(self):
        headless_sway.Sway.__init__(self, screen=DEVICE)
        self.keyboard = None

    def set_scale(self, scale):
        self.command(f"output HEADLESS-1 scale {scale}")
        wait_until(lambda: self.shot().shape == (DEVICE[1], DEVICE[0]), "grim's shot of the whole output")


class Presenter(ww.Presenter):
    def __init__(self, sway, scale, extra_env=None):
        self.scale = scale
        super().__init__(sway, extra_env)

    def at(self, point):
        """A logical point of the main window in device pixels."""
        return ((self.rect[0] + point[0]) * self.scale, (self.rect[1] + point[1]) * self.scale)

    def shot(self):
        k, (x, y) = self.scale, self.at((0, 0))
        return self.sway.shot()[y:y + 599 * k, x:x + 800 * k]

    def viewer(self):
        size = (DEVICE[0] // self.scale, DEVICE[1] // self.scale)
        for _, rect, full, _ in self.sway.windows(self.p.pid):
            if full and rect[2:] == size:
                return rect
        return None


def enlarged(a, k):
    return np.kron(a, np.ones((k, k), dtype=a.dtype))


def blocks_torn(shot):
    """Pixels whose 2 x 2 square is not of one colour."""
    return int((shot != enlarged(shot[::2, ::2], 2)).sum())


def reference(sway, pointer):
    """The program at scale 1 after a click on GFX: its frame where it stands still."""
    app = Presenter(sway, 1)
    try:
        time.sleep(0.3)
        pointer.click(*app.at(GFX))
        pointer.to(5, 5)
        time.sleep(0.8)
        shots = []
        for _ in range(3):
            shots.append(app.shot())
            time.sleep(0.4)
        still = (shots[0] == shots[1]) & (shots[1] == shots[2])
        for x, y, w, h in MOVING:
            still[y:y + h, x:x + w] = False
        return shots[-1], still
    finally:
        app.stop()
        ww.LIVE.remove(app)
        wait_until(lambda: not app.sway.windows(app.p.pid), "the scale-1 program's window gone")


def shown_cursor(sway, at):
    """Which of our pointers the output shows, doubled, with its hot spot at device `at`."""
    shot = sway.shot()
    x, y = at
    for name, file in ww.CURSORS.items():
        pic, opaque = ww.cursor_picture(file)
        pic, opaque = enlarged(pic, 2), enlarged(opaque, 2)
        got = shot[y:y + pic.shape[0], x:x + pic.shape[1]]
        if got.shape == pic.shape and (got[opaque] == pic[opaque]).all():
            return name
    return "another pointer"


def expect_cursor(sway, want, at, where):
    wait_until(lambda: shown_cursor(sway, at) == want, f"the {want} pointer, doubled, {where}", timeout=5)


def sharp_picture(sway):
    """One step on, the 6000 x 4000 JPEG fills the output: decoded for its 2400 x 1600 device
    pixels, as djpeg decodes it at the smallest M/8 not below that (4/8) and an area filter
    reduces it; not decoded for 1200 x 800 and doubled."""
    sway.keyboard.keys("Right")
    rows = slice(120, DEVICE[1])  # below the arrows, which lie over the picture's top

    def shown():
        shot = sway.shot()
        return [shot] if (shot[1000, 10:-10] != 0).any() else None
    time.sleep(1.0)
    got = wait_until(shown, "the JPEG over the output")[0][rows]
    got = np.dstack([(got >> 16) & 255, (got >> 8) & 255, got & 255]).astype(np.int32)
    path = os.path.join(os.path.dirname(ww.PROGRAM), "Artpack", "GFX", JPEG)
    ppm = subprocess.run(["djpeg", "-scale", "4/8", "-ppm", path], capture_output=True, check=True).stdout
    decoded = Image.open(io.BytesIO(ppm)).convert("RGB")
    check(decoded.size == (3000, 2000), f"djpeg -scale 4/8 gave {decoded.size}")
    sharp = np.asarray(decoded.resize(DEVICE, Image.BOX)).astype(np.int32)
    doubled = np.asarray(decoded.resize((DEVICE[0] // 2, DEVICE[1] // 2), Image.BOX)).astype(np.int32)
    doubled = np.repeat(np.repeat(doubled, 2, axis=0), 2, axis=1)
    off = float(np.abs(got - sharp[rows]).mean())
    check(off < 0.4, f"the viewer's JPEG is {off:.2f} levels off djpeg's at the device size")
    detail = (np.abs(sharp - doubled).max(axis=2) > 16)[rows]
    off_sharp = float(np.abs(got - sharp[rows])[detail].mean())
    off_doubled = float(np.abs(got - doubled[rows])[detail].mean())
    check(off_sharp < off_doubled / 1.5,
          f"where detail shows, the viewer's JPEG is {off_sharp:.1f} levels off djpeg's at the device "
          f"size and {off_doubled:.1f} off it decoded for half that and doubled")
    print(f"viewer's JPEG: {off:.2f} levels off the device-size decoding on average; where detail "
          f"shows {off_sharp:.1f}, against {off_doubled:.1f} for the doubled one")


def scenario_scaled(sway, pointer):
    frame1, still = reference(sway, pointer)
    sway.set_scale(2)
    app = Presenter(sway, 2, {"WAYLAND_DEBUG": "client"})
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
    expect_cursor(sway, "OFF", pointer.at, "over the skin")
    ys, xs = np.nonzero(~mask[:590])
    cx, cy = int(xs[len(xs) // 2]), int(ys[len(ys) // 2])
    pointer.to(*app.at((cx, cy)))
    expect_cursor(sway, "another pointer", pointer.at, f"over the cut-away pixel {cx},{cy}")
    before = ww.presses_seen(app)
    pointer.send("down")
    pointer.send("up")
    time.sleep(0.3)
    check(ww.presses_seen(app) == before, f"a press on the cut-away pixel {cx},{cy} reached the program")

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
    expect_cursor(sway, "ON", pointer.at, "over the preview with a picture")

    # The viewer covers the output's device pixels; its picture is decoded for them.
    pointer.click(*spot)
    wait_until(app.viewer, "the viewer covering the output")
    pointer.to(5, 5)
    wait_until(lambda: not (sway.shot() == BACK).any(), "the viewer covering the output (no background left)")
    wait_until(lambda: any(full and focused for _, _, full, focused in sway.windows(app.p.pid)),
               "the viewer holding the keyboard focus")
    sharp_picture(sway)
    sway.keyboard.keys("Escape")
    wait_until(lambda: app.viewer() is None, "the viewer closed after Esc")
    sway.keyboard.keys("Escape")
    status = app.ended(10)
    check(status == 0, f"the program ended with {status} after the second Esc")


def main():
    sway = Sway()
    pointer = None
    try:
        sway.keyboard = ww.Keyboard(sway)
        pointer = headless_sway.Pointer(sway, ww.VPOINTER)
        scenario_scaled(sway, pointer)
        print("scaled: ok")
        return 0
    except Failure as e:
        print(f"scaled: FAILED: {e}")
        for app in ww.LIVE:
            print("program stderr:", app.stderr()[-2000:])
        return 1
    finally:
        try:
            for app in ww.LIVE:
                app.stop()
            if pointer:
                pointer.stop()
            if sway.keyboard:
                sway.keyboard.stop()
        finally:
            sway.stop()


if __name__ == "__main__":
    sys.exit(main())
