#!/usr/bin/python3
"""The real program's window on a real X server (CTest runs each scenario under xvfb-run).

    program_window_tests.py SCENARIO PROGRAM HARNESS PROBE SKIN_BMP

PROGRAM is the presenter in its release folder; HARNESS (a plain window that logs its input)
serves as the desktop behind it; PROBE asks the X server for shapes and geometry; SKIN_BMP is
the skin the outline must come from.
"""
import importlib.util
import json
import os
import signal
import subprocess
import sys
import tempfile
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


def mapped_window(size, besides=None):
    """A mapped window of the program of `size` (other than `besides`), or None."""
    pattern = "^" + TITLE.replace("[", r"\[").replace("]", r"\]") + "$"
    out = subprocess.run(["xdotool", "search", "--name", pattern], capture_output=True,
                         text=True).stdout
    for w in map(int, out.split()):
        try:
            _, _, width, height, mapped = geometry(w)
        except subprocess.CalledProcessError:
            continue
        if mapped and w != besides and (width, height) == size:
            return w
    return None


class Presenter:
    def __init__(self):
        self.p = subprocess.Popen([PROGRAM], cwd=os.path.dirname(PROGRAM), stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE, text=True)
        self.window = wait_until(self._main_window, "the presenter's main window", timeout=20)

    def viewer(self):
        """The mapped full-screen viewer window, or None."""
        return mapped_window((1024, 768), besides=self.window)

    def ended(self, timeout):
        """The exit status once the program has ended within `timeout` seconds, else None."""
        try:
            return self.p.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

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


def drag_client(app, start, steps, button=1):
    """Presses at client point `start` of the presenter and moves by `steps` (the caller
    releases); returns the window's position before and the pointer's total offset."""
    x0, y0 = position(app.window)
    xdo("mousemove", "--sync", x0 + start[0], y0 + start[1])
    xdo("mousedown", button)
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


def scenario_drag(wm_name):
    wm = wt.start_wm(wm_name)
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
        wt.stop_wm(wm)
    return [app]


def arrow_pixels(name):
    """An arrow picture's pixels and where they are not its key colour."""
    img = wt.packed(np.asarray(Image.open(os.path.join(ASSETS, name)).convert("RGB")).astype(np.uint32))
    return img, img != 0xFF00FF


def scenario_viewer_arrows(wm_name="nowm"):
    """The picture viewer opens under the resting pointer with both arrows lit, and they stay
    lit until the pointer really moves (a window manager placing the window is no move)."""
    wm = wt.start_wm(wm_name)
    try:
        return viewer_arrows()
    finally:
        wt.stop_wm(wm)


def viewer_arrows():
    app = Presenter()
    wait_until(lambda: geometry(app.window)[4] == 1, "the window mapped")
    time.sleep(0.3)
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


def cursor_image(name):
    """An arrow cursor's picture as the server reports it: ARGB rows, 0 where transparent."""
    rgba = np.asarray(Image.open(os.path.join(ASSETS, name)).convert("RGBA")).astype(np.uint32)
    argb = np.where(rgba[..., 3] > 0, 0xFF000000 | (rgba[..., 0] << 16) | (rgba[..., 1] << 8) | rgba[..., 2], 0)
    return argb.tolist()


CURSORS = {"OFF": "cursor_off.png", "ON": "cursor_on.png"}


def shown_cursor():
    size, rows = wt.read_cursor()
    for name, file in CURSORS.items():
        if size == (32, 32, 0, 0) and rows == cursor_image(file):
            return name
    return f"another cursor {size}"


def expect_cursor(want, where):
    wait_until(lambda: shown_cursor() == want, f"the {want} pointer {where}", timeout=5)


def scenario_pointers(wm_name):
    """Each place shows its own pointer whichever window set one before: the picture in the
    viewer OFF, the preview with a picture ON, also after a viewer was open over it."""
    wm = wt.start_wm(wm_name)
    app = Presenter()
    try:
        wait_until(lambda: geometry(app.window)[4] == 1, "the window mapped")
        time.sleep(0.3)
        move_to(app, SKIN_SPOT)
        expect_cursor("OFF", "over the skin")
        move_to(app, HOTSPOTS["gfx"])
        xdo("click", 1)
        time.sleep(0.5)
        spot = (PREVIEW[0] + 150, PREVIEW[1] + 100)
        for opening in (1, 2):
            move_to(app, spot)
            expect_cursor("ON", f"over the preview with a picture (before opening {opening})")
            xdo("click", 1)
            wait_until(app.viewer, f"the picture viewer (opening {opening})")
            # Over the picture, away from the arrows.
            xdo("mousemove", "--sync", 300, 400)
            expect_cursor("OFF", f"over the viewer's picture (opening {opening})")
            # The first move over an arrow lights it; the lit twin, now under the pointer, shows
            # its own pointer from the next move on.
            xdo("mousemove", "--sync", 450, 30)
            xdo("mousemove", "--sync", 452, 31)
            expect_cursor("ON", f"over the viewer's lit arrow (opening {opening})")
            xdo("mousemove", "--sync", 300, 400)
            expect_cursor("OFF", f"over the viewer's picture after an arrow (opening {opening})")
            xdo("key", "Escape")
            wait_until(lambda: app.viewer() is None, f"the viewer closed (opening {opening})")
            time.sleep(0.3)
            move_to(app, (spot[0] + 5, spot[1] + 5))
            expect_cursor("ON", f"over the preview after the viewer closed (opening {opening})")
    finally:
        wt.stop_wm(wm)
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

def stopped_click(app, button):
    """A whole click while the program is stopped for 200 ms: it handles the press after the
    button is up again, as a busy program does."""
    app.p.send_signal(signal.SIGSTOP)
    try:
        xdo("mousedown", button)
        time.sleep(0.1)
        xdo("mouseup", button)
        time.sleep(0.1)
    finally:
        app.p.send_signal(signal.SIGCONT)


def wm_stopped_click(app, wm):
    """A click while the window manager is stopped: the program sees the button down and hands
    the move over, but the manager takes it up only after the release."""
    if wm is None:
        return xdo("click", 1)
    wm.send_signal(signal.SIGSTOP)
    try:
        xdo("mousedown", 1)
        time.sleep(0.15)
        xdo("mouseup", 1)
        time.sleep(0.15)
    finally:
        wm.send_signal(signal.SIGCONT)


# Clicks on the skin that must not move the window: (what, how).
SKIN_CLICKS = [
    ("a zero-length left click", lambda app, wm: xdo("click", 1)),
    ("a zero-length right click", lambda app, wm: xdo("click", 3)),
    ("a left click while the program is stopped", lambda app, wm: stopped_click(app, 1)),
    ("a right click while the program is stopped", lambda app, wm: stopped_click(app, 3)),
    ("a click while the window manager is stopped", wm_stopped_click),
]


def follows_pointer(app, where):
    """Moves the bare pointer about from `where` (client point) and tells whether the window
    went along."""
    x0, y0 = position(app.window)
    for step in range(1, 6):
        xdo("mousemove", "--sync", x0 + where[0] + 17 * step, y0 + where[1] + 11 * step)
        time.sleep(0.05)
    time.sleep(0.4)
    return position(app.window) != (x0, y0)


def scenario_taps(wm_name):
    """Quick clicks on the skin, and drags with either button: after the button is up the
    window stays where it is, whatever the window manager."""
    wm = wt.start_wm(wm_name)
    app = Presenter()
    try:
        wait_until(lambda: geometry(app.window)[4] == 1, "the window mapped")
        time.sleep(0.5)
        for what, click in SKIN_CLICKS:
            for attempt in range(3):
                start = position(app.window)
                move_to(app, SKIN_SPOT)
                click(app, wm)
                time.sleep(0.3)
                moved = follows_pointer(app, (SKIN_SPOT[0] + 20, SKIN_SPOT[1]))
                if moved:
                    xdo("click", 1)  # ends a move the window manager still runs
                    time.sleep(0.3)
                check(not moved, f"after {what} (try {attempt + 1}) the window followed the bare pointer "
                                 f"from {start} to {position(app.window)}")
                check(app.p.poll() is None, f"the program ended after {what}")
        for button in (1, 3):
            (x0, y0), (dx, dy) = drag_client(app, SKIN_SPOT, [(10, 6), (10, 6), (10, 6)], button)
            if button == 1:
                wt._last_nudge[0] = 0.0
                wait_until(lambda: position(app.window) == (x0 + dx, y0 + dy) or wt.nudge(),
                           f"the window to follow a left drag to +{dx},+{dy}")
            xdo("mouseup", button)
            time.sleep(0.4)
            check(not follows_pointer(app, (SKIN_SPOT[0] + dx, SKIN_SPOT[1] + dy)),
                  f"after a drag with button {button} the window followed the bare pointer")
        # Still answering: a click on GFX fills the list.
        before = region(app, LIST)
        move_to(app, HOTSPOTS["gfx"])
        xdo("click", 1)
        wait_until(lambda: (region(app, LIST) != before).any(), "the picture list after the taps")
    finally:
        wt.stop_wm(wm)
    return [app]


# Places on the main window (client coordinates).
NEXT_BUTTON = (721, 236, 18, 15)
BAR = (650, 255, 100, 3)
LIST = (640, 116, 133, 88)
HOTSPOTS = {"gfx": (660, 338), "sfx": (699, 340), "ascii": (736, 339)}
SKIN_SPOT = (60, 300)
LABEL_SPOT = (700, 220)  # currentsong: no handler of its own
GREEN = 0x008000


def picture(name):
    return wt.packed(np.asarray(Image.open(os.path.join(ASSETS, name)).convert("RGB")).astype(np.uint32))


def region(app, rect):
    x, y = position(app.window)
    return wt.window_pixels(x + rect[0], y + rect[1], rect[2], rect[3])


def move_to(app, point):
    x, y = position(app.window)
    xdo("mousemove", "--sync", x + point[0], y + point[1])


def bar_green(app):
    """How many columns of the volume bar's middle row are green."""
    return int((region(app, BAR)[1] == GREEN).sum())


def mapped(window):
    """False also once the window no longer exists."""
    try:
        return geometry(window)[4] == 1
    except subprocess.CalledProcessError:
        return False


def take_focus_away(how):
    if how != "kept":
        wt.probe("setfocus", how)


def scenario_hover_leave(wm_name):
    """A lit transport button stays lit when the pointer leaves the window, whichever edge."""
    wm = wt.start_wm(wm_name)
    app = Presenter()
    try:
        wait_until(lambda: geometry(app.window)[4] == 1, "the window mapped")
        time.sleep(0.3)
        lit, plain = picture("btn_next_h.png"), picture("btn_next.png")
        shows = lambda pic: bool((region(app, NEXT_BUTTON) == pic).all())
        for focus in ("kept", "root"):
            take_focus_away(focus)
            x, y = position(app.window)
            outside = {"right": (x + 860, y + 243), "top": (x + 729, y - 40), "bottom": (x + 729, y + 640),
                       "left": (x - 60, y + 300)}
            for edge, (ox, oy) in outside.items():
                move_to(app, SKIN_SPOT)
                wait_until(lambda: shows(plain), f"btnnext plain over the skin (focus {focus})")
                move_to(app, (729, 243))
                wait_until(lambda: shows(lit), f"btnnexth lit under the pointer (focus {focus})")
                xdo("mousemove", "--sync", ox, oy)
                time.sleep(0.4)
                check(shows(lit), f"the highlight went out when the pointer left to the {edge} (focus {focus})")
    finally:
        wt.stop_wm(wm)
    return [app]


def scenario_volume_outside(wm_name):
    """A volume drag released outside the window ends there, also when the window lacks the
    keyboard focus; the bar then no longer follows the pointer and the next click counts."""
    wm = wt.start_wm(wm_name)
    with_wm = wm is not None
    app = Presenter()
    try:
        wait_until(lambda: geometry(app.window)[4] == 1, "the window mapped")
        time.sleep(0.3)
        cases = [("kept", "gfx"), ("root", "ascii"), ("none", "sfx")] if not with_wm else \
                [("root", "gfx"), ("none", "ascii")]
        for focus, hotspot in cases:
            take_focus_away(focus)
            move_to(app, (BAR[0] + 50, BAR[1] + 1))
            xdo("click", 1)
            wait_until(lambda: 40 <= bar_green(app) <= 60, f"the bar at about 50 after a click (focus {focus})")
            take_focus_away(focus)
            move_to(app, (BAR[0] + 30, BAR[1] + 1))
            xdo("mousedown", 1)
            time.sleep(0.1)
            x, y = position(app.window)
            xdo("mousemove", "--sync", x + 850, y + 260)
            time.sleep(0.1)
            xdo("mousemove", "--sync", x + 870, y + 280)
            time.sleep(0.1)
            xdo("mouseup", 1)
            wait_until(lambda: bar_green(app) == 100, f"the full bar after a drag past the right (focus {focus})")
            # Back over the bar with no button down: the drag is over, nothing follows.
            move_to(app, (BAR[0] + 10, BAR[1] + 1))
            time.sleep(0.4)
            check(bar_green(app) == 100, f"the bar followed the bare pointer after the release outside "
                                         f"(focus {focus}): {bar_green(app)} green")
            before = region(app, LIST)
            move_to(app, HOTSPOTS[hotspot])
            xdo("click", 1)
            wait_until(lambda: (region(app, LIST) != before).any(),
                       f"the list after a click on {hotspot} following the drag (focus {focus})", timeout=5)
    finally:
        wt.stop_wm(wm)
    return [app]


def scenario_focus_none():
    """With the X focus on None and no window manager, a click on the window takes the focus,
    so that Esc ends the program."""
    app = Presenter()
    wait_until(lambda: geometry(app.window)[4] == 1, "the window mapped")
    time.sleep(0.3)
    wt.probe("setfocus", "none")
    move_to(app, LABEL_SPOT)
    xdo("click", 1)
    time.sleep(0.3)
    xdo("key", "Escape")
    rc = app.ended(5)
    check(rc == 0, f"Esc after a click did not end the program with 0 (status {rc})")
    return [app]


def open_viewer(app, hotspot):
    move_to(app, HOTSPOTS[hotspot])
    xdo("click", 1)
    time.sleep(0.6)
    move_to(app, (PREVIEW[0] + 150, PREVIEW[1] + 100))
    xdo("click", 1)
    return wait_until(app.viewer, f"the viewer opened from {hotspot}")


def scenario_close(wm_name):
    """A window manager's close (WM_DELETE_WINDOW, or Alt+F4 under openbox) hides a viewer as
    Esc does; on the main window it ends the program with status 0."""
    wm = wt.start_wm(wm_name)
    with_wm = wm is not None
    app = Presenter()
    try:
        wait_until(lambda: geometry(app.window)[4] == 1, "the window mapped")
        time.sleep(0.3)
        for hotspot in ("gfx", "ascii"):
            after = {}
            for how in ("Esc", "close"):
                viewer = open_viewer(app, hotspot)
                if how == "Esc":
                    xdo("key", "Escape")
                elif with_wm:
                    xdo("key", "alt+F4")
                else:
                    wt.probe("close", viewer)
                wait_until(lambda: not mapped(viewer), f"the {hotspot} viewer hidden by {how}")
                time.sleep(0.5)
                check(app.p.poll() is None, f"closing the {hotspot} viewer ({how}) ended the program")
                wait_until(lambda: int(wt.probe("focus")) == app.window, f"the focus back on the main window "
                           f"after {how} on the {hotspot} viewer")
                after[how] = (region(app, LIST), region(app, PREVIEW))
            check(all(np.array_equal(a, b) for a, b in zip(after["Esc"], after["close"])),
                  f"list or preview differ between Esc and a close of the {hotspot} viewer")
        if with_wm:
            xdo("key", "alt+F4")
        else:
            wt.probe("close", app.window)
        rc = app.ended(5)
        check(rc == 0, f"closing the main window did not end the program with 0 (status {rc})")
    finally:
        wt.stop_wm(wm)
    return [app]


def scenario_fullscreen(wm_name):
    """Under a window manager the viewers are marked full-screen (panels and docks stay off
    them) and cover the display, each time they open."""
    wm = wt.start_wm(wm_name)
    app = Presenter()
    try:
        wait_until(lambda: geometry(app.window)[4] == 1, "the window mapped")
        time.sleep(0.3)
        for hotspot in ("gfx", "ascii", "gfx"):
            viewer = open_viewer(app, hotspot)
            wait_until(lambda: geometry(viewer) == (0, 0, 1024, 768, 1), f"the {hotspot} viewer over the display")
            state = wt.net_wm_state(viewer)
            check("_NET_WM_STATE_FULLSCREEN" in state, f"the {hotspot} viewer is not full-screen: {state!r}")
            xdo("key", "Escape")
            wait_until(lambda: not mapped(viewer), f"the {hotspot} viewer hidden by Esc")
    finally:
        wt.stop_wm(wm)
    return [app]


# The same inputs for the scripted runner and for the real program under X (client
# coordinates of the main window; "check" compares the two there).
REPLAY = [
    "move 729 243", "move 860 243", "check",           # lit btnnext, out to the right
    "move 690 243", "move 729 -40", "check",           # lit btnplay, out at the top
    "move 60 300", "check",                            # the skin puts it out
    "move 712 243", "move 729 640", "check",           # lit btnstop, out at the bottom
    "press 680 256", "move 870 280", "release 870 280", "check",  # volume drag ending outside
    "move 660 256", "check",                           # no button: the bar stays
    "click 660 338", "click 307 300", "check",         # GFX, then the picture viewer
    "close form3", "check",                            # the window manager's close
    "click 736 339", "click 307 300", "check",         # ASCII, then the text-art viewer
    "key Esc", "check",
    "click 660 256", "check",                          # a click on the bar counts again
    "close main",
]
# Parts of the main window compared pixel for pixel: the transport buttons and the volume bar.
COMPARED = {"transport": (668, 236, 72, 16), "volume bar": BAR}


def runner_replay(runner, folder, shots):
    """Runs REPLAY through the scripted runner; its state and main-window shot at each check."""
    commands, n = [], 0
    for step in REPLAY:
        if step == "check":
            commands += ["state", f"screenshot main {shots}/runner{n}.png"]
            n += 1
        else:
            commands.append(step)
    commands.append("state")  # never printed: the main window's close ends the session
    out = subprocess.run([runner, "--program-folder", folder, "--workdir", folder, "--seed", "3"],
                         input="\n".join(commands) + "\n", capture_output=True, text=True, timeout=120)
    states = [json.loads(l) for l in out.stdout.splitlines() if l.startswith("{")]
    check(out.returncode == 0 and len(states) == n,
          f"the runner gave {len(states)} states for {n} checks (status {out.returncode}): {out.stderr[-300:]}")
    return states


def scenario_replay():
    """A generic guard: inputs that the scripted runner and the real program under X both get
    must leave the same highlights, volume bar and window states in both."""
    runner = os.environ["ARTPACK_RUNNER"]
    shots = tempfile.mkdtemp(prefix="replay-")
    states = runner_replay(runner, os.path.dirname(PROGRAM), shots)
    app = Presenter()
    wait_until(lambda: geometry(app.window)[4] == 1, "the window mapped")
    time.sleep(0.3)
    n, last = 0, ""
    for step in REPLAY:
        kind, *args = step.split()
        if kind != "check":
            last = step
        if kind == "check":
            time.sleep(0.5)
            want = states[n]
            viewer_open = want["windows"]["Form3"]["visible"] or want["windows"]["Form4"]["visible"]
            seen = app.viewer() is not None
            check(seen == viewer_open, f"check {n} after '{last}': viewer open on screen {seen}, "
                  f"in the runner {viewer_open}")
            if not viewer_open:
                shot = wt.packed(np.asarray(Image.open(f"{shots}/runner{n}.png").convert("RGB")).astype(np.uint32))
                for what, (x, y, w, h) in COMPARED.items():
                    got = region(app, (x, y, w, h))
                    diff = int((got != shot[y:y + h, x:x + w]).sum())
                    check(diff == 0, f"check {n} after '{last}': the {what} differs from the runner's in {diff} pixels "
                          f"(runner: highlights {want['highlights']}, Volume {want['Volume']})")
            n += 1
        elif kind == "close":
            window = app.window if args[0] == "main" else app.viewer()
            check(window is not None, f"no {args[0]} window to close")
            wt.probe("close", window)
        elif kind == "key":
            xdo("key", "Escape")
        else:
            x, y = position(app.window)
            xdo("mousemove", "--sync", x + int(args[0]), y + int(args[1]))
            if kind in ("press", "click"):
                xdo("mousedown", 1)
                time.sleep(0.1)
            if kind in ("release", "click"):
                xdo("mouseup", 1)
            time.sleep(0.3 if kind == "click" else 0.1)
    rc = app.ended(5)
    check(rc == 0, f"the real program did not end with 0 on the main window's close (status {rc})")
    return [app]


def scenario_no_display():
    """Without a display the program says so and ends at once, with a failure status."""
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    started = time.monotonic()
    p = subprocess.Popen([PROGRAM], cwd=os.path.dirname(PROGRAM), env=env, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True)
    try:
        _, err = p.communicate(timeout=2)
    except subprocess.TimeoutExpired:
        p.kill()
        p.communicate()
        raise wt.Failure("the program still ran after 2 s without a display")
    took = time.monotonic() - started
    check(p.returncode != 0, f"exit status {p.returncode} without a display")
    check("no display" in err, f"no clear word about the display on stderr: {err!r}")
    print(f"ended after {took:.2f} s with {p.returncode}: {err.strip()}")
    return []



SCENARIOS = {
    "shape": scenario_shape,
    "behind": scenario_behind,
    "click_inactive": scenario_click_inactive,
    "late_wm": scenario_late_wm,
    "focus_none": scenario_focus_none,
    "no_display": scenario_no_display,
    "replay": scenario_replay,
}
# The window-manager matrix: each of these under each window manager and under none
# (SCENARIO_WM, e.g. taps_icewm).
MATRIX = {
    "taps": scenario_taps,
    "pointers": scenario_pointers,
    "viewer_arrows": scenario_viewer_arrows,
    "drag": scenario_drag,
    "hover_leave": scenario_hover_leave,
    "volume_outside": scenario_volume_outside,
    "close": scenario_close,
    "fullscreen": scenario_fullscreen,  # not under "nowm": nobody to tell
}
for _wm in ("nowm",) + tuple(wt.WINDOW_MANAGERS):
    for _name, _fn in MATRIX.items():
        SCENARIOS[f"{_name}_{_wm}"] = (lambda fn, wm: lambda: fn(wm))(_fn, _wm)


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
