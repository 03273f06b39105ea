#!/usr/bin/python3
"""The real program's window on a real X server (CTest runs each scenario under xvfb-run).

    program_window_tests.py SCENARIO PROGRAM HARNESS PROBE SKIN_BMP

PROGRAM is the presenter in its release folder; HARNESS (a plain window that logs its input)
serves as the desktop behind it; PROBE asks the X server for shapes and geometry; SKIN_BMP is
the skin the outline must come from.
"""
import importlib.util
import os
import subprocess
import sys
import time

import numpy as np
from PIL import Image

SCENARIO, PROGRAM, HARNESS, PROBE, SKIN = sys.argv[1:6]

# The X helpers of the backend's own tests: polling, xdotool, the probe, screenshots.
sys.argv = [sys.argv[0], SCENARIO, HARNESS, PROBE]
_spec = importlib.util.spec_from_file_location(
    "window_tests", os.path.join(os.path.dirname(__file__), "..", "sdl", "window_tests.py"))
wt = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(wt)
check, wait_until, xdo, geometry, position = wt.check, wt.wait_until, wt.xdo, wt.geometry, wt.position

BACK = 0x20A040
TITLE = "[KRYLA Artpack #2]"
PREVIEW = (157, 200, 466, 273)
ASSETS = os.path.dirname(SKIN)


def skin_mask():
    skin = np.asarray(Image.open(SKIN).convert("RGB")).astype(np.uint32)[:599]
    return wt.packed(skin) != 0xFF00FF


class Presenter:
    def __init__(self):
        self.p = subprocess.Popen([PROGRAM], cwd=os.path.dirname(PROGRAM), stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE, text=True)
        self.window = wait_until(self._main_window, "the presenter's main window", timeout=20)

    def _main_window(self):
        pattern = "^" + TITLE.replace("[", r"\[").replace("]", r"\]") + "$"
        out = subprocess.run(["xdotool", "search", "--name", pattern], capture_output=True,
                             text=True).stdout
        for w in map(int, out.split()):
            try:
                x, y, width, height, mapped = geometry(w)
            except subprocess.CalledProcessError:
                continue
            if mapped and (width, height) == (800, 599):
                return w
        return None

    def stop(self):
        if self.p.poll() is None:
            self.p.terminate()
        try:
            self.p.wait(10)
        except subprocess.TimeoutExpired:
            self.p.kill()
        return 0


def drag_client(app, start, steps):
    """Presses at client point `start` of the presenter, moves by `steps`, releases; returns
    the window's position before and the pointer's total offset."""
    x0, y0 = position(app.window)
    xdo("mousemove", "--sync", x0 + start[0], y0 + start[1])
    xdo("mousedown", 1)
    dx = dy = 0
    for sx, sy in steps:
        dx, dy = dx + sx, dy + sy
        xdo("mousemove_relative", "--", sx, sy)
        time.sleep(0.05)
    return (x0, y0), (dx, dy)


def scenario_shape():
    app = Presenter()
    expected = skin_mask()
    for kind in ("bounding", "input"):
        got = wait_until(lambda: [m] if (m := wt.shape_mask(app.window, kind, 800, 599)).any() else None,
                         f"the {kind} shape")[0]
        diff = int((got != expected).sum())
        check(diff == 0, f"{kind} shape differs from the skin's outline in {diff} pixels")
    check(not expected.all(), "the outline is a plain rectangle")
    # No frame either from a window manager that starts after the program.
    hints = subprocess.run(["xprop", "-id", str(app.window), "_MOTIF_WM_HINTS"], capture_output=True,
                           text=True).stdout
    check(hints.split("=")[-1].split(",")[:3] == [" 0x2", " 0x0", " 0x0"],
          f"the window asks for no decorations: {hints.strip()}")
    owner = subprocess.run(["xprop", "-id", str(app.window), "WM_TRANSIENT_FOR"], capture_output=True,
                           text=True).stdout
    check("not found" in owner, f"the window is no transient (it would stay above the viewers): {owner.strip()}")
    return [app]


def scenario_behind():
    back = wt.Harness("back", BACK, (0, 0, 1024, 768))
    app = Presenter()
    x, y, _, _, _ = geometry(app.window)
    mask = skin_mask()
    skin = wt.packed(np.asarray(Image.open(SKIN).convert("RGB")).astype(np.uint32)[:599])

    def shows_through():
        shot = wt.window_pixels(x, y, 800, 599)
        return [shot] if (shot[~mask] == BACK).all() else None
    shot = wait_until(shows_through, "the desktop behind every cut-away pixel")[0]
    # Inside, the skin itself: its left-hand columns carry no control.
    check(np.array_equal(shot[:, :48][mask[:, :48]], skin[:, :48][mask[:, :48]]),
          "the window's own pixels are not the skin's")
    check(float((shot[mask] == BACK).mean()) < 0.01, "the desktop shows inside the outline")

    # A click on a cut-away pixel reaches the window behind.
    ys, xs = np.nonzero(~mask[:590])
    cx, cy = int(xs[len(xs) // 2]), int(ys[len(ys) // 2])
    since = back.mark()
    wt.click_at(x + cx, y + cy)
    back.expect(rf"event down \d+ {x + cx} {y + cy} left", since)
    return [app, back]


def scenario_drag(with_wm):
    wm = wt.start_openbox() if with_wm else None
    app = Presenter()
    try:
        wait_until(lambda: geometry(app.window)[4] == 1, "the window mapped")
        time.sleep(0.3)
        # On the skin: the window follows the pointer by its offset.
        (x0, y0), (dx, dy) = drag_client(app, (60, 300), [(10, 6), (10, 6), (10, 6), (10, 7)])
        wait_until(lambda: position(app.window) == (x0 + dx, y0 + dy) or wt.nudge(),
                   f"the window to follow to +{dx},+{dy}")
        xdo("mouseup", 1)
        time.sleep(0.3)
        check(position(app.window) == (x0 + dx, y0 + dy), "the window moved again after the release")
        # On the preview: nothing moves.
        (x1, y1), _ = drag_client(app, (PREVIEW[0] + 200, PREVIEW[1] + 100), [(15, 10), (15, 10)])
        xdo("mouseup", 1)
        time.sleep(0.5)
        check(position(app.window) == (x1, y1), "a drag on the preview moved the window")
    finally:
        if wm:
            wm.terminate()
    return [app]


def arrow_pixels(name):
    """An arrow picture's pixels and where they are not its key colour."""
    img = wt.packed(np.asarray(Image.open(os.path.join(ASSETS, name)).convert("RGB")).astype(np.uint32))
    return img, img != 0xFF00FF


def scenario_viewer_arrows():
    app = Presenter()
    wait_until(lambda: geometry(app.window)[4] == 1, "the window mapped")
    x, y = position(app.window)
    wt.click_at(x + 660, y + 338)  # GFX: the first picture goes into the preview
    time.sleep(0.5)
    px, py = x + PREVIEW[0] + 150, y + PREVIEW[1] + 100
    wt.click_at(px, py)  # the picture viewer opens under the resting pointer
    lit_last, key_last = arrow_pixels("arrow_last_hl.bmp")
    lit_next, key_next = arrow_pixels("arrow_next_hl.bmp")
    plain_last, _ = arrow_pixels("arrow_last.bmp")

    def arrows_show(last, nxt):
        shot = wt.window_pixels(0, 0, 1024, 768)
        got_last, got_next = shot[8:51, 434:473], shot[8:51, 512:551]
        return [True] if ((got_last[key_last] == last[key_last]).all()
                          and (got_next[key_next] == nxt[key_next]).all()) else None
    wait_until(lambda: arrows_show(lit_last, lit_next), "both lit arrows at the first opening")
    time.sleep(0.5)
    check(arrows_show(lit_last, lit_next), "the lit arrows went out although the pointer rested")
    # A move over the picture puts them out; over an arrow, lights that one.
    xdo("mousemove", "--sync", px + 20, py + 10)
    wait_until(lambda: arrows_show(plain_last, arrow_pixels("arrow_next.bmp")[0]),
               "the plain arrows after a move over the picture")
    xdo("mousemove", "--sync", 450, 30)
    wait_until(lambda: arrows_show(lit_last, arrow_pixels("arrow_next.bmp")[0]),
               "the lit last arrow under the pointer")
    return [app]


def scenario_click_inactive():
    """Under a window manager, the click that activates the window is not lost."""
    wm = wt.start_openbox()
    app = Presenter()
    try:
        wait_until(lambda: geometry(app.window)[4] == 1, "the window mapped")
        time.sleep(0.3)
        x, y = position(app.window)
        lx, ly, lw, lh = x + 640, y + 116, 133, 88  # the list
        empty_list = wt.window_pixels(lx, ly, lw, lh)
        wt.click_at(5, 5)  # the desktop: the window loses the focus
        wait_until(lambda: int(wt.probe("focus")) != app.window, "the focus off the window")
        wt.click_at(x + 660, y + 338)  # GFX, once
        wait_until(lambda: (wt.window_pixels(lx, ly, lw, lh) != empty_list).any(),
                   "the picture list after one click on GFX")
    finally:
        wm.terminate()
    return [app]


def scenario_late_wm():
    """A window manager started after the program: the picture viewer still covers the screen."""
    app = Presenter()
    wait_until(lambda: geometry(app.window)[4] == 1, "the window mapped")
    wm = wt.start_openbox()
    try:
        time.sleep(0.5)
        x, y = position(app.window)
        wt.click_at(x + 660, y + 338)  # GFX
        time.sleep(0.5)
        wt.click_at(x + PREVIEW[0] + 150, y + PREVIEW[1] + 100)  # opens the picture viewer
        # Left of the centred picture the viewer is black; the skin there is not.
        wait_until(lambda: (wt.window_pixels(x + 8, y + 300, 100, 250) == 0).all(),
                   "the viewer above the main window")
    finally:
        wm.terminate()
    return [app]


SCENARIOS = {
    "shape": scenario_shape,
    "behind": scenario_behind,
    "drag_nowm": lambda: scenario_drag(False),
    "drag_openbox": lambda: scenario_drag(True),
    "viewer_arrows": scenario_viewer_arrows,
    "click_inactive": scenario_click_inactive,
    "late_wm": scenario_late_wm,
}

if __name__ == "__main__":
    started = time.monotonic()
    procs = []
    try:
        procs = SCENARIOS[SCENARIO]()
    except wt.Failure as e:
        print(f"FAIL {SCENARIO}: {e}")
        sys.exit(1)
    finally:
        for p in procs:
            p.stop()
    print(f"PASS {SCENARIO} ({time.monotonic() - started:.1f} s)")
