#!/usr/bin/python3
"""The real program's window on a Wayland compositor the test starts: sway's headless backend,
or weston's X11 backend in an Xvfb of the test's own.

    wayland_window_tests.py SCENARIO[_weston] PROGRAM VIRTUAL_POINTER VIRTUAL_KEYBOARD SKIN_BMP

PROGRAM is the presenter in its release folder; VIRTUAL_POINTER and VIRTUAL_KEYBOARD are our
pointer and keyboard clients for sway (the compositor's virtual pointer and keyboard protocols);
SKIN_BMP is the skin the outline must come from. A SCENARIO ending in _weston runs on weston,
with the X server's pointer and keyboard driven by xdotool (tests/wayland/x11_weston.py);
shape_weston_headless is weston's headless backend, which the window cannot use yet.
The screen is the output's screenshot (grim's on sway, the X root's on weston), which shows the
pointer too. sway refuses to run as root: as root the test runs it as nobody, in a runtime
folder of its own.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np
from PIL import Image

import headless_sway
import x11_weston
from headless_sway import BACK, SCREEN, SKIPPED, Failure, check, packed, wait_until

SCENARIO, PROGRAM, VPOINTER, VKEYBOARD, SKIN = sys.argv[1:6]
ASSETS = os.path.dirname(SKIN)
TITLE = "[KRYLA Artpack #2]"
PREVIEW = (157, 200, 466, 273)
GFX = (660, 338)
MINIMIZE = (754, 248)
SKIN_SPOT = (60, 300)


class Sway(headless_sway.Sway):
    """sway as the scenarios see a compositor: its screenshots, where it shows the program's
    windows (its tree), its pointer and keyboard (our virtual devices, made by main())."""

    keeps_minimized = False  # sway has no minimised windows to keep
    drags_across_outputs = True

    def __init__(self, outputs=1):
        super().__init__(outputs=outputs)
        self.keyboard = None  # main's, for the test's length
        self.pointer = None

    def shot(self):
        """The output as grim shows it, as packed 0xRRGGBB."""
        path = os.path.join(self.dir, "shot.png")
        subprocess.run(["grim", path], env=self.env, check=True)
        return packed(np.asarray(Image.open(path).convert("RGB")))

    def main_rect(self, app):
        for name, rect, full, _ in self.windows(app.p.pid):
            if name == TITLE and rect[2:] == (800, 599) and not full:
                return rect
        return None

    def viewer_rect(self, app):
        for name, rect, full, _ in self.windows(app.p.pid):
            if full and rect[2:] == SCREEN:
                return rect
        return None

    def await_viewer_focus(self, app):
        wait_until(lambda: any(full and focused for _, _, full, focused in self.windows(app.p.pid)),
                   "the viewer holding the keyboard focus")

    def describe(self, app):
        return f"the program's windows: {self.windows(app.p.pid)}"

    def start_devices(self):
        self.keyboard = Keyboard(self)
        self.pointer = headless_sway.Pointer(self, VPOINTER)


class Weston(x11_weston.Weston):
    """weston on its X11 backend as the scenarios see a compositor. weston has no way to be
    asked what it shows where, so the program's windows are found in the screenshot: the main
    window where the skin is, a viewer where no background is left."""

    keeps_minimized = True  # the desktop shell takes a minimised window off the screen
    # The X11 backend keeps a pointer whose button is held in the output (its X window) where
    # the button went down: a drag stops at that output's edge.
    drags_across_outputs = False

    def __init__(self, outputs=1, **options):
        super().__init__(outputs=outputs, **options)
        self.keyboard = None
        self.pointer = None

    def main_rect(self, app):
        return self.find_main(self.shot())

    def find_main(self, shot):
        """The main window's place in `shot` (the skin's unchanging pixels where the outline's
        bounds say), or None, in logical pixels. The pointer, drawn over the output, may lie
        beyond the window's top left: then the place is found again with the pointer's corner
        left out."""
        k = self.scale
        shot = shot[::k, ::k]  # each logical pixel's top left device pixel
        back = shot == BACK
        if not back.any():
            return None
        mask, skin = skin_mask()
        ys, xs = np.nonzero(mask)
        left, top = int(xs.min()), int(ys.min())
        drawn = ~back
        for leave_out_pointer in (False, True):
            if leave_out_pointer:
                if not self.pointer or self.pointer.at is None:
                    break
                px, py = self.pointer.at[0] // k, self.pointer.at[1] // k
                drawn = drawn.copy()
                drawn[pointer_box(px, py)] = False
            ys, xs = np.nonzero(drawn)
            if not len(xs):
                return None
            x, y = int(xs.min()) - left, int(ys.min()) - top
            got = shot[y:y + 599, x:x + 800]
            if x >= 0 and y >= 0 and got.shape == mask.shape and (got[mask] == skin[mask]).mean() > 0.5:
                return (x, y, 800, 599)
        return None

    def viewer_rect(self, app):
        """The first output that shows no background, as a viewer's place (logical pixels)."""
        shot = self.shot()
        k, (w, h) = self.scale, self.screen
        for x in range(0, self.layout[0] // k, w):
            if not (shot[:, x * k:(x + w) * k] == BACK).any():
                return (x, 0, w, h)
        return None

    def await_viewer_focus(self, app):
        pass  # weston cannot be asked which surface holds the keyboard: the Esc after shows it

    def describe(self, app):
        shot = self.shot()
        return f"weston shows {float((shot == BACK).mean()):.1%} background, the main window at {self.find_main(shot)}"

    def restore_minimized(self):
        self.keyboard.keys("super+Tab")  # the desktop shell's window switcher: it has no list

    def start_devices(self):
        self.keyboard = x11_weston.Keyboard(self)
        self.pointer = x11_weston.Pointer(self)


class Keyboard:
    """Our virtual keyboard client, made before the program starts and kept for the whole test
    (the US layout, as a real keyboard's keymap names it): each key returns once the compositor
    has taken its press and release.

    NOTE: not a new virtual keyboard for each batch of keys (wtype's way). SDL 2.26 takes a
    keyboard whose keymap names no layout (wtype's) for a virtual one and looks each key of
    wl_keyboard.enter up in its keymap; for a key already held when the keyboard first enters,
    which a fresh wtype keyboard's first key is whenever the compositor sends the enter after
    it, that lookup crashes (SIGSEGV in xkb_keymap_key_get_syms_by_level, from
    keyboard_handle_enter). This one is there before the program, so it enters with no key
    held, and its keymap names its layout, as a plugged-in keyboard's does."""

    def __init__(self, sway):
        self.p = subprocess.Popen([VKEYBOARD], env=sway.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  text=True)
        check(self.p.stdout.readline().strip() == "ready", "the virtual keyboard did not start")
        self.keys("Shift_L")  # the seat's keyboard from now on, before any program is there

    def keys(self, *names):
        for n in names:
            self.p.stdin.write(f"key {n}\n")
            self.p.stdin.flush()
            check(self.p.stdout.readline().strip() == "ok", f"the virtual keyboard failed at {n!r}")
            time.sleep(0.05)

    def stop(self):
        self.p.stdin.close()
        self.p.wait(5)


LIVE = []  # every program started, to stop and to show the stderr of on a failure


class Presenter:
    def __init__(self, desk, extra_env=None):
        self.desk = desk
        self.err_path = os.path.join(desk.dir, "program.err")
        self.err = open(self.err_path, "w")
        env = dict(desk.env, **(extra_env or {}))
        self.p = subprocess.Popen([PROGRAM], cwd=os.path.dirname(PROGRAM), env=env,
                                  stdout=subprocess.DEVNULL, stderr=self.err)
        LIVE.append(self)
        wait_until(self.main_rect, "the presenter's main window", timeout=20)
        self.rect = wait_until(self.settled_rect, "the main window to stay in one place")

    def settled_rect(self):
        """The main window's place once it has kept it for 0.3 s: sway places a floating window
        again when its first buffers come in."""
        first = self.main_rect()
        time.sleep(0.3)
        return first if first and self.main_rect() == first else None

    def main_rect(self):
        return self.desk.main_rect(self)

    def viewer(self):
        """The full-screen viewer's place, or None."""
        return self.desk.viewer_rect(self)

    def stderr(self):
        self.err.flush()
        with open(self.err_path, errors="replace") as f:
            return f.read()

    def ended(self, timeout):
        try:
            return self.p.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        headless_sway.stop_process(self.p)
        self.err.close()


def skin_mask():
    skin = np.asarray(Image.open(SKIN).convert("RGB"))[:599]
    return packed(skin) != 0xFF00FF, packed(skin)


def cursor_picture(name):
    """An arrow cursor's opaque pixels: the picture and where it is fully opaque."""
    rgba = np.asarray(Image.open(os.path.join(ASSETS, name)).convert("RGBA"))
    return packed(rgba[..., :3]), rgba[..., 3] == 255


CURSORS = {"OFF": "cursor_off.png", "ON": "cursor_on.png"}


def shown_cursor(desk, at, scale=1):
    """Which of our two pointers the screen shows with its hot spot (its top left) at `at`,
    each of its pixels a scale x scale square."""
    shot = desk.shot()
    x, y = at
    for name, file in CURSORS.items():
        pic, opaque = cursor_picture(file)
        square = np.ones((scale, scale), dtype=np.int64)
        pic, opaque = np.kron(pic, square), np.kron(opaque, square).astype(bool)
        h, w = pic.shape
        got = shot[y:y + h, x:x + w]
        if got.shape == pic.shape and (got[opaque] == pic[opaque]).all():
            return name
    return "another pointer"


def expect_cursor(desk, want, at, where, scale=1):
    wait_until(lambda: shown_cursor(desk, at, scale) == want, f"the {want} pointer {where}", timeout=5)


def presses_seen(app):
    """How many button events the program's Wayland connection received (WAYLAND_DEBUG)."""
    return sum(1 for line in app.stderr().splitlines() if "wl_pointer@" in line and ".button(" in line)


# --- scenarios -------------------------------------------------------------------------------


def check_quiet(app):
    """Nothing on stderr reads as an error or as a window left plain."""
    err = app.stderr()
    for word in ("ERROR", "error:", "not supported"):
        check(word not in err, f"stderr says {word!r}: {err!r}")


def pointer_box(x, y):
    """Where a pointer at x, y may be drawn: ours have their hot spot at the top left, the
    compositors' own arrows a few pixels in."""
    return np.s_[max(0, y - 16):y + 48, max(0, x - 16):x + 48]


def off_window(rect, layout):
    """A place for the pointer well away from the window at `rect` (the screenshot shows the
    pointer): the corner of the screen farthest from it."""
    x, y, w, h = rect
    return (5 if x + w // 2 > layout[0] // 2 else layout[0] - 40,
            5 if y + h // 2 > layout[1] // 2 else layout[1] - 40)


def background_only(desk, pointer):
    """Whether the screen shows nothing but the background, the pointer aside."""
    shot = desk.shot()
    if pointer.at is not None:
        px, py = pointer.at
        shot[pointer_box(px, py)] = BACK
    return bool((shot == BACK).all())


def scenario_shape(desk, pointer):
    """The window shows the skin and, outside its outline, the background; no error lines."""
    pointer.to(5, 5)
    app = Presenter(desk)
    x, y, w, h = app.rect
    pointer.to(*off_window(app.rect, desk.layout))  # the pointer is in the screenshot
    mask, skin = skin_mask()
    check(not mask.all(), "the outline is a plain rectangle")

    def shows_through():
        got = desk.shot()[y:y + h, x:x + w]
        return [got] if (got[~mask] == BACK).all() and (got[:, :48][mask[:, :48]] == skin[:, :48][mask[:, :48]]).all() else None
    got = wait_until(shows_through, "the background behind every cut-away pixel and the skin inside")[0]
    check(float((got[mask] == BACK).mean()) < 0.01, "the background shows inside the outline")
    time.sleep(0.5)
    check_quiet(app)
    print(f"window at {app.rect}; {int((~mask).sum())} cut-away pixels show the background")


def scenario_input_region(desk, pointer):
    """Over a cut-away pixel the pointer is not ours and a press never reaches the program; over
    the skin it is, and a press does."""
    app = Presenter(desk, {"WAYLAND_DEBUG": "client"})
    x, y, _, _ = app.rect
    mask, _ = skin_mask()
    ys, xs = np.nonzero(~mask[:590])
    cx, cy = int(xs[len(xs) // 2]), int(ys[len(ys) // 2])
    pointer.to(x + SKIN_SPOT[0], y + SKIN_SPOT[1])
    expect_cursor(desk, "OFF", pointer.at, "over the skin")
    pointer.to(x + cx, y + cy)
    expect_cursor(desk, "another pointer", pointer.at, f"over the cut-away pixel {cx},{cy}")
    before = presses_seen(app)
    pointer.send("down")
    pointer.send("up")
    time.sleep(0.5)
    check(presses_seen(app) == before, f"a press on the cut-away pixel {cx},{cy} reached the program")
    check(app.main_rect() == (x, y, 800, 599), "the window moved")
    # The same press on the skin does reach it: what is counted is what a press sends.
    pointer.to(x + SKIN_SPOT[0], y + SKIN_SPOT[1])
    pointer.send("down")
    pointer.send("up")
    wait_until(lambda: presses_seen(app) >= before + 2, "the press on the skin in the program's log")


def near(rect, want):
    """The window at `want`, give or take a pixel: the compositor keeps the pointer in fractions
    of a pixel (an absolute move lands half a pixel off), and a window in whole ones."""
    return rect is not None and rect[2:] == want[2:] and all(abs(a - b) <= 1 for a, b in zip(rect[:2], want[:2]))


def scenario_drag(desk, pointer):
    """A drag on the skin moves the window by the pointer's offset; one on the preview does not."""
    app = Presenter(desk)
    x0, y0, _, _ = app.rect
    # Towards the middle of the screen, so that the window stays on it whole (weston places a
    # window anywhere on the output).
    sx = 1 if x0 + 400 < desk.layout[0] // 2 else -1
    sy = 1 if y0 + 300 < desk.layout[1] // 2 else -1
    pointer.to(x0 + SKIN_SPOT[0], y0 + SKIN_SPOT[1])
    time.sleep(0.3)
    pointer.send("down")
    time.sleep(0.2)  # as a hand would: the compositor's move starts from where the pointer is
    total = (0, 0)
    for step in [(10 * sx, 6 * sy), (10 * sx, 6 * sy), (10 * sx, 6 * sy), (10 * sx, 7 * sy)]:
        pointer.by(*step)
        total = (total[0] + step[0], total[1] + step[1])
        time.sleep(0.05)
    pointer.send("up")
    want = (x0 + total[0], y0 + total[1], 800, 599)
    wait_until(lambda: near(app.main_rect(), want), f"the window at {want} (from {app.rect})")
    time.sleep(0.3)
    check(near(app.main_rect(), want), f"the window moved on after the release, to {app.main_rect()}")
    # Dragging again works: the program is not left believing the button held.
    x1, y1 = app.main_rect()[:2]
    pointer.to(x1 + SKIN_SPOT[0], y1 + SKIN_SPOT[1])
    pointer.send("down")
    time.sleep(0.2)
    for step in [(-20 * sx, -10 * sy), (-20 * sx, -10 * sy)]:
        pointer.by(*step)
        time.sleep(0.05)
    pointer.send("up")
    want2 = (x1 - 40 * sx, y1 - 20 * sy, 800, 599)
    wait_until(lambda: near(app.main_rect(), want2), f"the window at {want2} after a second drag")
    want2 = app.main_rect()
    # On the preview: nothing moves.
    pointer.to(want2[0] + PREVIEW[0] + 200, want2[1] + PREVIEW[1] + 100)
    pointer.send("down")
    pointer.by(15, 10)
    pointer.by(15, 10)
    pointer.send("up")
    time.sleep(0.5)
    check(app.main_rect() == want2, f"a drag on the preview moved the window to {app.main_rect()}")


def open_viewer(app, pointer):
    x, y, _, _ = app.rect
    pointer.click(x + GFX[0], y + GFX[1])  # the first picture goes into the preview
    time.sleep(0.5)
    pointer.click(x + PREVIEW[0] + 150, y + PREVIEW[1] + 100)
    try:
        return wait_until(app.viewer, "the picture viewer, full screen")
    except Failure as e:
        raise Failure(f"{e}; the program's windows: {app.desk.describe(app)}")


def scenario_viewer(desk, pointer):
    """GFX and a click on the preview show a viewer over the whole output; Esc closes it, Esc
    again ends the program with status 0."""
    app = Presenter(desk)
    open_viewer(app, pointer)
    pointer.to(300, 400)

    def covers():
        shot = desk.shot()
        return [shot] if not (shot == BACK).any() else None
    shot = wait_until(covers, "the viewer covering the output (no background left)")[0]
    Image.fromarray(np.dstack([(shot >> 16) & 255, (shot >> 8) & 255, shot & 255]).astype(np.uint8)).save(
        os.path.join(desk.dir, "viewer.png"))
    desk.await_viewer_focus(app)
    desk.keyboard.keys("Escape")
    wait_until(lambda: app.viewer() is None, "the viewer closed after Esc")
    wait_until(lambda: (desk.shot() == BACK).any(), "the background again around the main window")
    status = app.ended(0.5)
    check(status is None, f"the program ended with {status} after the first Esc")
    desk.keyboard.keys("Escape")
    status = app.ended(10)
    check(status == 0, f"the program ended with {status} after the second Esc")
    # The keyboard came with a keymap: xkbcommon has read the compose table by now.
    check_quiet(app)


def scenario_second_output(desk, pointer):
    """With two outputs, the viewer covers the one that holds the main window: first where it
    opened, then where a drag took it (on weston: where it opened on the second output)."""
    if not desk.drags_across_outputs:
        # The shell opens a window on the output under the pointer.
        pointer.to(SCREEN[0] + 300, 300)
        app = Presenter(desk)
        check(app.rect[0] >= SCREEN[0], f"the main window opened at {app.rect}, not on the second output")
        got = open_viewer(app, pointer)
        check(got[:2] == (SCREEN[0], 0), f"the viewer at {got}, not on the second output (main window at {app.rect})")
        desk.keyboard.keys("Escape")
        wait_until(lambda: app.viewer() is None and app.main_rect() == app.rect, "the main window again")
        desk.keyboard.keys("Escape")
        status = app.ended(10)
        check(status == 0, f"the program ended with {status} after the second Esc")
        return
    app = Presenter(desk)  # on the output under the pointer: the first
    x, y, _, _ = app.rect
    check(x < SCREEN[0], f"the main window opened at {app.rect}, not on the first output")
    check(open_viewer(app, pointer)[:2] == (0, 0), f"the viewer at {app.viewer()}, not on the first output")
    desk.keyboard.keys("Escape")
    wait_until(lambda: app.viewer() is None, "the viewer closed")
    app.rect = wait_until(app.main_rect, "the main window shown again")
    # Drag it over to the second output, whole (a step more than needed: the compositor's move
    # starts where the pointer is when the program asks for it).
    pointer.to(x + SKIN_SPOT[0], y + SKIN_SPOT[1])
    time.sleep(0.3)
    pointer.send("down")
    time.sleep(0.3)
    for _ in range(11):
        pointer.by(SCREEN[0] // 10, 0)
        time.sleep(0.05)
    pointer.send("up")
    app.rect = wait_until(lambda: (r := app.main_rect()) and r[0] >= SCREEN[0] and r, "the main window on the second output")
    time.sleep(0.5)
    got = open_viewer(app, pointer)
    check(got[:2] == (SCREEN[0], 0), f"the viewer at {got}, not on the second output (main window at {app.rect})")


def scenario_pointers(desk, pointer):
    """Each place shows its own pointer: the skin OFF, the preview with a picture ON, the
    viewer's picture OFF, and the preview ON again after the viewer closed."""
    app = Presenter(desk)
    x, y, _, _ = app.rect
    pointer.to(x + SKIN_SPOT[0], y + SKIN_SPOT[1])
    expect_cursor(desk, "OFF", pointer.at, "over the skin")
    pointer.click(x + GFX[0], y + GFX[1])
    time.sleep(0.5)
    spot = (x + PREVIEW[0] + 150, y + PREVIEW[1] + 100)
    pointer.to(*spot)
    expect_cursor(desk, "ON", pointer.at, "over the preview with a picture")
    pointer.click(*spot)
    wait_until(app.viewer, "the picture viewer")
    pointer.to(300, 400)
    expect_cursor(desk, "OFF", pointer.at, "over the viewer's picture")
    desk.keyboard.keys("Escape")
    wait_until(lambda: app.viewer() is None, "the viewer closed")
    # sway sends no pointer enter to a window that shows again under a resting pointer.
    wait_until(app.main_rect, "the main window shown again")
    pointer.to(spot[0] + 5, spot[1] + 5)
    expect_cursor(desk, "ON", pointer.at, "over the preview after the viewer closed")


def scenario_minimize(desk, pointer):
    """The minimise button asks the compositor to minimise the window: the request on the
    program's connection and, where the compositor keeps minimised windows (weston's desktop
    shell; sway has none), the window gone from the screen while the program runs on, and back
    in its place, drawn whole, when the compositor shows it again."""
    app = Presenter(desk, {"WAYLAND_DEBUG": "client"})
    x, y, _, _ = app.rect
    check("set_minimized" not in app.stderr(), "minimised before the click")
    pointer.click(x + MINIMIZE[0], y + MINIMIZE[1])
    wait_until(lambda: "xdg_toplevel@" in app.stderr() and ".set_minimized()" in app.stderr(),
               "xdg_toplevel.set_minimized on the program's connection")
    if desk.keeps_minimized:
        pointer.to(*off_window(app.rect, desk.layout))
        wait_until(lambda: background_only(desk, pointer), "the window gone from the screen")
        check(app.ended(0.3) is None, "the program ended")
        desk.restore_minimized()
        wait_until(lambda: app.main_rect() == app.rect, f"the window back at {app.rect}, its skin shown")
    check(app.ended(0.3) is None, "the program ended")


def commits_by_damage(log):
    """From a WAYLAND_DEBUG log: for each surface commit, the pixels damaged since that
    surface's last commit (overlaps counted twice) and whether one rectangle covers 800x599."""
    import re
    pending = {}
    commits = []
    damage = re.compile(r"-> (wl_surface@\d+)\.damage(?:_buffer)?\((-?\d+), (-?\d+), (\d+), (\d+)\)")
    commit = re.compile(r"-> (wl_surface@\d+)\.commit\(\)")
    for line in log.splitlines():
        if m := damage.search(line):
            w, h = int(m.group(4)), int(m.group(5))
            area, whole = pending.get(m.group(1), (0, False))
            pending[m.group(1)] = (area + w * h, whole or (w >= 800 and h >= 599))
        elif m := commit.search(line):
            commits.append(pending.pop(m.group(1), (0, False)))
    return commits


def scenario_damage(desk, pointer):
    """At rest (the credits screen runs in the preview), frames damage what changed, not the
    whole window: only the window's first frames (and base buffer) cover all of it."""
    pointer.to(5, 5)
    app = Presenter(desk, {"WAYLAND_DEBUG": "client"})
    time.sleep(0.5)
    start = len(app.stderr())
    time.sleep(3)
    commits = [c for c in commits_by_damage(app.stderr()[start:]) if c[0]]
    whole = sum(1 for _, w in commits if w)
    mean = sum(a for a, _ in commits) / max(1, len(commits))
    print(f"{len(commits)} commits with damage, {whole} of them the whole window, "
          f"{mean:.0f} pixels damaged a commit on average (the window has {800 * 599})")
    check(len(commits) > 50, f"only {len(commits)} frames in 3 s")
    check(whole <= 2, f"{whole} commits damaged the whole window")


def run_briefly(env):
    """Starts the program and gives it 5 s to fail: (status or None, stderr)."""
    p = subprocess.Popen([PROGRAM], cwd=os.path.dirname(PROGRAM), env=env, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True)
    try:
        _, err = p.communicate(timeout=5)
        return p.returncode, err
    except subprocess.TimeoutExpired:
        p.kill()
        return None, p.communicate()[1]


def scenario_drivers(desk, pointer):
    """Where no display can be had the program's own word comes first; SDL_VIDEODRIVER wins."""
    base = {k: v for k, v in desk.env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR")}
    cases = [
        ("no display at all", base),
        ("a compositor's name but no XDG_RUNTIME_DIR to find it in",
         dict(base, WAYLAND_DISPLAY=desk.env["WAYLAND_DISPLAY"])),
        ("SDL_VIDEODRIVER=x11 in a Wayland session without X", dict(desk.env, SDL_VIDEODRIVER="x11")),
    ]
    for what, env in cases:
        status, err = run_briefly(env)
        check(status not in (0, None), f"{what}: exit status {status}")
        first = err.splitlines()[0] if err else ""
        check(first.startswith("kryla-artpack: no display"), f"{what}: stderr starts {first!r}: {err!r}")
        print(f"{what}: {status}, {first}")


def scenario_prefers_wayland(desk, pointer):
    """In a Wayland session with an X server beside it (run under xvfb-run), the window is the
    compositor's; SDL_VIDEODRIVER=x11 still takes X."""
    check(bool(os.environ.get("DISPLAY")), "no X server beside the compositor (run under xvfb-run)")
    env = dict(desk.env, DISPLAY=os.environ["DISPLAY"])
    Presenter(desk, {"DISPLAY": os.environ["DISPLAY"]})
    env["SDL_VIDEODRIVER"] = "x11"
    status, err = run_briefly(env)
    check(status is None, f"with SDL_VIDEODRIVER=x11 the program ended ({status}): {err!r}")


class HeadlessWeston:
    """weston on its headless backend, run as nobody where we are root, like sway."""

    def __init__(self):
        if not shutil.which("weston"):
            print("weston missing (scripts/setup.sh --test installs it)")
            sys.exit(SKIPPED)
        self.dir = tempfile.mkdtemp(prefix="artpack-weston-")
        cmd = ["weston", "--backend=headless-backend.so", "--socket=artpack-0",
               f"--width={SCREEN[0]}", f"--height={SCREEN[1]}"]
        if os.getuid() == 0:
            os.chown(self.dir, 65534, 65534)
            cmd = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] + cmd
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.dir, "XDG_RUNTIME_DIR": self.dir}
        self.log = open(os.path.join(self.dir, "weston.log"), "w")
        self.p = subprocess.Popen(cmd, env=env, stdout=self.log, stderr=subprocess.STDOUT)
        wait_until(lambda: os.path.exists(os.path.join(self.dir, "artpack-0")), "weston's socket")
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.dir, WAYLAND_DISPLAY="artpack-0",
                        WAYLAND_DEBUG="client")
        self.env.pop("DISPLAY", None)
        self.env.pop("SDL_VIDEODRIVER", None)

    def stop(self):
        headless_sway.stop_process(self.p)
        self.log.close()
        shutil.rmtree(self.dir, ignore_errors=True)


def headless_weston_main():
    """The window on weston: it shows a buffer of ours and sets its input region. weston 10's
    headless backend offers no wl_seat, and SDL 2.26's Wayland driver then crashes in SDL_Init
    (SIGSEGV right after its registry round trip, a bare SDL window alike): there the test
    skips, saying so, until a weston with a seat or an SDL that copes is installed. (The
    _weston scenarios run on weston's X11 backend, which has a seat.)"""
    weston = HeadlessWeston()
    try:
        p = subprocess.Popen([PROGRAM], cwd=os.path.dirname(PROGRAM), env=weston.env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        try:
            _, err = p.communicate(timeout=4)
        except subprocess.TimeoutExpired:
            p.terminate()
            _, err = p.communicate()
        globals_seen = {line.split('"')[1] for line in err.splitlines() if "wl_registry@" in line and ".global(" in line}
        if "wl_seat" not in globals_seen:
            print(f"skipped: weston's headless backend offers no wl_seat (status {p.returncode}; "
                  "SDL 2.26's Wayland driver crashes without one)")
            return SKIPPED
        check("wl_surface@" in err and ".attach(wl_buffer@" in err, "no buffer of ours attached on weston")
        check(".set_input_region(wl_region@" in err, "no input region set on weston")
        print("weston: ok")
        return 0
    except Failure as e:
        print(f"weston: FAILED: {e}")
        return 1
    finally:
        weston.stop()


SCENARIOS = {
    "drivers": scenario_drivers,
    "prefers_wayland": scenario_prefers_wayland,
    "shape": scenario_shape,
    "input_region": scenario_input_region,
    "drag": scenario_drag,
    "viewer": scenario_viewer,
    "pointers": scenario_pointers,
    "minimize": scenario_minimize,
    "damage": scenario_damage,
    "second_output": scenario_second_output,
}


# The scenarios that run on weston too (as SCENARIO_weston); the others do not depend on the
# compositor (how the program chooses its display).
ON_WESTON = ("shape", "input_region", "drag", "viewer", "pointers", "minimize", "damage", "second_output")


def main():
    if SCENARIO == "shape_weston_headless":
        return headless_weston_main()
    scenario = SCENARIO.removesuffix("_weston")
    outputs = 2 if scenario == "second_output" else 1
    if scenario != SCENARIO:
        check(scenario in ON_WESTON, f"no scenario {SCENARIO}")
        desk = Weston(outputs=outputs)
    else:
        desk = Sway(outputs=outputs)
    try:
        desk.start_devices()
        SCENARIOS[scenario](desk, desk.pointer)
        print(f"{SCENARIO}: ok")
        return 0
    except Failure as e:
        print(f"{SCENARIO}: FAILED: {e}")
        for app in LIVE:
            print("program stderr:", app.stderr()[-2000:])
        return 1
    finally:
        stop_all(desk)


def stop_all(desk):
    """The programs started, the compositor's devices, the compositor: whatever else fails,
    no compositor is left behind."""
    try:
        while LIVE:
            LIVE.pop().stop()
        for device in (desk.pointer, desk.keyboard):
            if device:
                device.stop()
    finally:
        desk.stop()


if __name__ == "__main__":
    sys.exit(main())
