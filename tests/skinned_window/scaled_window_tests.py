#!/usr/bin/python3
"""The real program on a screen of many dots per inch (CTest runs each scenario under an
Xvfb of 3840 x 2160): every window at twice its size, pixel for pixel the picture it shows
at scale 1, with its outline, pointer, clicks and full-screen viewer scaled alike, and a
picture the viewer shows reduced decoded for the screen's pixels.

    scaled_window_tests.py SCENARIO PROGRAM HARNESS PROBE SKIN_BMP

SCENARIO says how the scale is asked for: xft_dpi (Xft.dpi 192 in the X resources),
gdk_scale (GDK_SCALE=2), override (Xft.dpi 288 and GDK_SCALE=3, ARTPACK_SCALE=2 over both).
Each runs the program once at ARTPACK_SCALE=1 in the same server, for the picture to compare.
"""
import importlib.util
import os
import subprocess
import sys
import time

import numpy as np

SCENARIO, PROGRAM, HARNESS, PROBE, SKIN = sys.argv[1:6]

# The helpers of the scale-1 window tests (which load the backend's own in turn).
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import reduced_picture  # noqa: E402
from still_frame import still_frame  # noqa: E402

_spec = importlib.util.spec_from_file_location(
    "program_window_tests", os.path.join(os.path.dirname(__file__), "program_window_tests.py"))
pw = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(pw)
wt = pw.wt
check, wait_until, xdo, geometry, position = wt.check, wt.wait_until, wt.xdo, wt.geometry, wt.position

SCREEN = (3840, 2160)
MAIN = (800, 599)
GFX = pw.HOTSPOTS["gfx"]
PREVIEW = pw.PREVIEW
FILES = (640, 116, 133, 88)  # the list box
JPEG = "deep-field-6000x4000.jpg"  # the second picture of GFX
# How each scenario asks for scale 2: X resources loaded with xrdb, and the environment.
CASES = {
    "xft_dpi": ("Xft.dpi:\t192\n", {}),
    "gdk_scale": ("", {"GDK_SCALE": "2"}),
    "override": ("Xft.dpi:\t288\n", {"GDK_SCALE": "3", "ARTPACK_SCALE": "2"}),
}


class Presenter(pw.Presenter):
    """The program at `scale`, found by its main window's device size."""

    def __init__(self, scale, env):
        self.scale = scale
        self.p = subprocess.Popen([PROGRAM], cwd=os.path.dirname(PROGRAM), env=env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.window = wait_until(self._main_window, f"the main window at scale {scale}", timeout=20)

    def _main_window(self):
        return self._mapped((MAIN[0] * self.scale, MAIN[1] * self.scale))

    def viewer(self):
        w = self._mapped(SCREEN)
        return w if w != self.window else None

    def _mapped(self, size):
        return pw.mapped_window(size)

    def at(self, point):
        """A logical point of the main window as a point on the screen."""
        x, y = position(self.window)
        return x + point[0] * self.scale, y + point[1] * self.scale

    def shot(self):
        x, y = position(self.window)
        return wt.window_pixels(x, y, MAIN[0] * self.scale, MAIN[1] * self.scale)


def shape_rects(window):
    return sorted(tuple(map(int, l.split())) for l in wt.probe("shape", window, "bounding").splitlines())


def enlarged(rows, scale):
    return np.kron(np.asarray(rows, dtype=np.int64), np.ones((scale, scale), dtype=np.int64))


def blocks_whole(shot, mask):
    """Pixels inside `mask` whose 2 x 2 square is not of one colour."""
    corner = np.repeat(np.repeat(shot[::2, ::2], 2, axis=0), 2, axis=1)
    return int(((shot != corner) & mask).sum())


def reference(env):
    """The program at scale 1 after a click on GFX: its outline, and its frame where it stands
    still (the same in three shots a while apart)."""
    app = Presenter(1, dict(env, ARTPACK_SCALE="1"))
    try:
        wait_until(lambda: shape_rects(app.window), "the outline at scale 1")
        time.sleep(0.3)
        wt.click_at(*app.at(GFX))
        time.sleep(0.8)
        frame, still = still_frame(app.shot)
        return shape_rects(app.window), frame, still
    finally:
        app.stop()


def sharp_picture():
    """One step on, the 6000 x 4000 JPEG: shown reduced, it is decoded for the 3240 x 2160
    device pixels it covers, as djpeg decodes it at the smallest M/8 not below that (5/8) and
    an area filter reduces it; not decoded for 1620 x 1080 and doubled."""
    xdo("key", "Right")
    x, w = (SCREEN[0] - 3240) // 2, 3240
    rows = slice(120, SCREEN[1])  # below the arrows, which lie over the picture's top

    def shown():
        shot = wt.screenshot()
        return [shot] if (shot[1000, x + 10:x + w - 10] != 0).any() and (shot[1000, :x - 2] == 0).all() else None
    time.sleep(1.0)
    got = wait_until(shown, "the JPEG over the screen's height")[0][rows, x:x + w].astype(np.int32)
    path = os.path.join(os.path.dirname(PROGRAM), "Artpack", "GFX", JPEG)
    wrong, figures = reduced_picture.compare(got, path, "5/8", (3750, 2500), (3240, 2160), rows)
    check(wrong is None, wrong)
    print(f"the viewer's JPEG: {figures}")


def scenario_scaled(resources, extra):
    env = {k: v for k, v in os.environ.items() if k not in ("ARTPACK_SCALE", "GDK_SCALE")}
    env.update(extra)
    subprocess.run(["xrdb", "-nocpp", "-load", "-"], input=resources, text=True, check=True)
    rects1, frame1, still = reference(env)
    for name, (x, y, w, h) in (("preview", PREVIEW), ("list", FILES)):
        check(still[y:y + h, x:x + w].all(), f"the {name} did not stand still at scale 1")

    app = Presenter(2, env)
    wait_until(lambda: geometry(app.window)[4] == 1, "the window mapped")
    _, _, width, height, _ = geometry(app.window)
    check((width, height) == (1600, 1198), f"the main window covers {width} x {height} device pixels")
    rects2 = wait_until(lambda: shape_rects(app.window), "the outline at scale 2")
    check(rects2 == sorted((x * 2, y * 2, w * 2, h * 2) for x, y, w, h in rects1),
          f"the outline is not the scale-1 one doubled ({len(rects2)} rectangles, {len(rects1)} at scale 1)")
    outline = wt.rect_mask(rects2, 1600, 1198)

    # The pointer over the skin, then over the preview once it shows a picture: doubled.
    time.sleep(0.3)
    xdo("mousemove", "--sync", *app.at(pw.SKIN_SPOT))
    off = enlarged(pw.cursor_image("cursor_off.png"), 2)
    wait_until(lambda: (c := wt.read_cursor())[0] == (64, 64, 0, 0) and np.array_equal(c[1], off),
               "the skin's pointer at twice its size", timeout=5)

    # A click at twice the place of GFX acts as GFX: the same picture and list as at scale 1.
    wt.click_at(*app.at(GFX))

    def same_as_scale_1():
        shot = app.shot()
        small = shot[::2, ::2]
        x, y, w, h = PREVIEW
        return [shot] if np.array_equal(small[y:y + h, x:x + w], frame1[y:y + h, x:x + w]) else None
    shot = wait_until(same_as_scale_1, "the preview of GFX's first picture, doubled")[0]
    torn = blocks_whole(shot, outline)
    check(torn == 0, f"{torn} pixels inside the outline are not in squares of one colour")
    small = shot[::2, ::2]
    differ = int(((small != frame1) & still).sum())
    check(differ == 0, f"the frame reduced 2:1 differs from scale 1's in {differ} pixels that stand still "
          f"(of {int(still.sum())})")
    xdo("mousemove", "--sync", *app.at((PREVIEW[0] + 150, PREVIEW[1] + 100)))
    on = enlarged(pw.cursor_image("cursor_on.png"), 2)
    wait_until(lambda: (c := wt.read_cursor())[0] == (64, 64, 0, 0) and np.array_equal(c[1], on),
               "the preview's pointer at twice its size", timeout=5)

    # A click on the preview opens the picture viewer over all of the screen's pixels.
    xdo("click", 1)
    viewer = wait_until(app.viewer, "the viewer over the whole screen")
    check(geometry(viewer)[:4] == (0, 0) + SCREEN, f"the viewer lies at {geometry(viewer)[:4]}")
    time.sleep(0.5)
    whole = wt.packed(wt.screenshot())
    torn = blocks_whole(whole, np.ones(whole.shape, bool))
    check(torn == 0, f"{torn} pixels of the viewer are not in squares of one colour")
    check(int((whole != 0).sum()) > 10000, "the viewer shows no picture")
    sharp_picture()
    xdo("key", "Escape")
    wait_until(lambda: app.viewer() is None, "the viewer gone on Esc")
    time.sleep(0.3)
    xdo("key", "Escape")
    rc = app.ended(5)
    check(rc == 0, f"Esc did not end the program with 0 (status {rc})")
    return [app]


if __name__ == "__main__":
    started = time.monotonic()
    procs = []
    try:
        procs = scenario_scaled(*CASES[SCENARIO])
    except wt.Failure as e:
        print(f"FAIL {SCENARIO}: {e}")
        sys.exit(1)
    finally:
        for p in procs:
            p.stop()
    print(f"PASS {SCENARIO} ({time.monotonic() - started:.1f} s)")
