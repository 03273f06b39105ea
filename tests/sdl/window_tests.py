#!/usr/bin/python3
"""Scenarios for the SDL backend on a real X server (CTest runs each under xvfb-run).

    window_tests.py SCENARIO HARNESS PROBE



HARNESS is shape_harness (a window driven through the Backend interface, logging its events);
PROBE is x11probe (shape rectangles, geometry, cursor image and focus, asked of the server).
Every wait is a bounded poll; a scenario prints PASS or raises with what it saw.
"""
import os
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from x_support import Failure, check, wait_until  # noqa: E402

SCENARIO, HARNESS, PROBE = sys.argv[1], sys.argv[2], sys.argv[3]
TMP = tempfile.mkdtemp(prefix="sdl-window-tests-")
FRONT, BACK, FULL = 0xC02020, 0x20A040, 0x2040C0  # harness colours (FULL is its own)
FRONT_RECT = (100, 80, 800, 599)


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def xdo(*args):
    run("xdotool", *map(str, args))


def probe(*args):
    return run(PROBE, *map(str, args))


def geometry(window):
    x, y, w, h, mapped = map(int, probe("geometry", window).split())
    return (x, y, w, h, mapped)


def position(window):
    return geometry(window)[:2]


def rect_mask(rects, w, h):
    mask = np.zeros((h, w), bool)
    for x, y, rw, rh in rects:
        mask[max(y, 0):y + rh, max(x, 0):x + rw] = True
    return mask


def shape_mask(window, kind, w, h):
    rects = [tuple(map(int, line.split())) for line in probe("shape", window, kind).splitlines()]
    return rect_mask(rects, w, h)


def screenshot():
    path = os.path.join(TMP, "root.png")
    run("import", "-window", "root", path)
    return np.asarray(Image.open(path).convert("RGB")).astype(np.uint32)


def packed(img):
    return (img[..., 0] << 16) | (img[..., 1] << 8) | img[..., 2]


def window_pixels(x, y, w, h):
    return packed(screenshot()[y:y + h, x:x + w])


class Harness:
    """One shape_harness process: its log lines, commands and X window."""

    def __init__(self, title, color, rect, notched=False, log_moves=False, lent=False, env=None, stderr=None):
        args = [HARNESS, "--title", title, "--color", f"{color:06x}", "--rect", ",".join(map(str, rect))]
        args += ["--notched"] * notched + ["--log-moves"] * log_moves + ["--lent"] * lent
        self.title = title
        self.lines = []
        self.cv = threading.Condition()
        self.p = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1,
                                  env=env, stderr=stderr)
        threading.Thread(target=self._read, daemon=True).start()
        self.expect("ready")
        if env is None:
            self.window = wait_until(lambda: self.find_windows()[:1], f"window '{title}'")[0]

    def _read(self):
        for line in self.p.stdout:
            with self.cv:
                self.lines.append(line.rstrip("\n"))
                self.cv.notify_all()

    def find_windows(self):
        out = subprocess.run(["xdotool", "search", "--name", f"^{self.title}$"], capture_output=True, text=True).stdout
        return [int(w) for w in out.split()]

    def mark(self):
        with self.cv:
            return len(self.lines)

    def expect(self, pattern, since=0, timeout=10.0):
        """Waits for a log line from index `since` on that matches `pattern`; returns its match."""
        rx = re.compile(pattern)
        end = time.monotonic() + timeout
        with self.cv:
            while True:
                for line in self.lines[since:]:
                    m = rx.fullmatch(line)
                    if m:
                        return m
                left = end - time.monotonic()
                if left <= 0 or self.p.poll() is not None:
                    tail = [l for l in self.lines if not l.startswith("shape")][-15:]
                    raise Failure(f"{self.title}: no line matching {pattern!r}; log tail: {tail}")
                self.cv.wait(left)

    def command(self, cmd):
        since = self.mark()
        self.p.stdin.write(cmd + "\n")
        self.p.stdin.flush()
        return self.expect(re.escape("ok " + cmd), since)

    def ask(self, cmd, pattern):
        """Sends a command and returns the match of its answer line."""
        since = self.mark()
        self.command(cmd)
        return self.expect(pattern, since)

    def clicks(self, since):
        """Mouse button events logged since `since`, as (kind, x, y, button)."""
        with self.cv:
            lines = self.lines[since:]
        out = []
        for line in lines:
            m = re.fullmatch(r"event (down|up) \d+ (-?\d+) (-?\d+) (\w+)", line)
            if m:
                out.append((m[1], int(m[2]), int(m[3]), m[4]))
        return out

    def shape(self):
        line = self.expect(r"shape .*")[0]
        rects = [tuple(map(int, r.split(","))) for r in line.split()[1:]]
        return [(l, t, r - l, b - t) for l, t, r, b in rects]

    def stop(self):
        if self.p.poll() is None:
            try:
                self.p.stdin.write("quit\n")
                self.p.stdin.flush()
                self.p.wait(5)
            except (BrokenPipeError, subprocess.TimeoutExpired):
                self.p.kill()
        return self.p.wait()


def front_and_back(log_moves=False):
    back = Harness("back", BACK, (0, 0, 1024, 768))
    front = Harness("front", FRONT, FRONT_RECT, notched=True, log_moves=log_moves)
    return front, back


def click_at(x, y, button=1):
    xdo("mousemove", "--sync", x, y)
    xdo("click", button)


# --- scenarios --------------------------------------------------------------------------------

def scenario_shape():
    front, back = front_and_back()
    x, y, w, h = FRONT_RECT
    expected = rect_mask(front.shape(), w, h)
    # The outline itself: corners and the notch cut away, the middle kept.
    check(not expected[0, 0] and not expected[10, 400] and expected[300, 400] and expected[0, 100],
          "harness outline is not the notched, rounded rectangle")
    for kind in ("bounding", "input"):
        got = shape_mask(front.window, kind, w, h)
        check(np.array_equal(got, expected),
              f"{kind} shape differs from the given rectangles in {int((got != expected).sum())} pixels")

    # The desktop (the back window) shows through the cut-away pixels, the frame inside.
    picture = np.where(expected, FRONT, BACK)
    wait_until(lambda: np.array_equal(window_pixels(x, y, w, h), picture), "the shaped frame on screen")

    # Only the dirty rectangle of a changed frame reaches the screen.
    front.command("paint 0 100 800 200 0000ff")
    front.command("present 200 120 400 160")
    picture[120:160, 200:400] = 0x0000FF
    wait_until(lambda: np.array_equal(window_pixels(x, y, w, h), picture), "the dirty rectangle presented")
    # Hidden and shown again: the shape holds and the exposed window is presented in full.
    front.command("hide")
    wait_until(lambda: geometry(front.window)[4] == 0, "the window unmapped")
    front.command("show")
    picture[100:200, :] = np.where(expected[100:200, :], 0x0000FF, BACK)
    wait_until(lambda: np.array_equal(window_pixels(x, y, w, h), picture), "the whole frame after show")
    for kind in ("bounding", "input"):
        check(np.array_equal(shape_mask(front.window, kind, w, h), expected), f"{kind} shape lost by hide/show")
    return [front, back]


def scenario_upload():
    """Frames of one, several and again one changed rectangle reach the screen exactly: from
    the harness's own bitmap (SDL's window surface) and from the window's lent pixels (memory
    shared with the server, copied to the window clipped to the rectangles)."""
    x, y, w, h = FRONT_RECT
    for lent in (False, True):
        win = Harness("upload", FRONT, FRONT_RECT, lent=lent)
        try:
            picture = np.full((h, w), FRONT, dtype=np.uint32)
            what = "lent pixels" if lent else "own bitmap"
            wait_until(lambda: np.array_equal(window_pixels(x, y, w, h), picture), f"first frame ({what})")
            win.command("paint 0 300 800 400 00ff00")
            steps = [
                ("two rectangles", [(100, 310, 150, 330), (600, 350, 700, 390)]),
                # A clip left over from the frame before would hide this one.
                ("one rectangle after two", [(300, 320, 500, 380)]),
                ("two rectangles after one", [(0, 300, 50, 400), (750, 300, 800, 400)]),
                ("one rectangle again", [(60, 390, 90, 400)]),
            ]
            for name, rects in steps:
                win.command("present " + " ".join(f"{l} {t} {r} {b}" for l, t, r, b in rects))
                for l, t, r, b in rects:
                    picture[t:b, l:r] = 0x00FF00
                wait_until(lambda: np.array_equal(window_pixels(x, y, w, h), picture), f"{name} ({what})")
        finally:
            win.stop()
    return []


def scenario_layers():
    """A control's layer reaches the window at its place, exactly the rectangles presented
    from it: through SDL's window surface, and from its own shared memory beside the
    window's lent pixels."""
    x, y, w, h = FRONT_RECT
    for lent in (False, True):
        win = Harness("layers", FRONT, FRONT_RECT, lent=lent)
        try:
            picture = np.full((h, w), FRONT, dtype=np.uint32)
            what = "lent pixels" if lent else "own bitmap"
            wait_until(lambda: np.array_equal(window_pixels(x, y, w, h), picture), f"first frame ({what})")
            steps = [
                ("all of a layer", (100, 300, 200, 100), [(100, 300, 300, 400)]),
                ("two parts of one", (350, 120, 300, 150), [(360, 130, 400, 140), (500, 200, 650, 270)]),
                ("one part after two", (350, 120, 300, 150), [(420, 150, 480, 260)]),
                ("a part reaching past it", (20, 500, 64, 32), [(0, 490, 200, 540)]),
            ]
            for name, (lx, ly, lw, lh), rects in steps:
                win.command(f"layer {lx} {ly} {lw} {lh} " + " ".join(f"{l} {t} {r} {b}" for l, t, r, b in rects))
                for l, t, r, b in rects:
                    l, t, r, b = max(l, lx), max(t, ly), min(r, lx + lw), min(b, ly + lh)
                    ys, xs = np.mgrid[t - ly:b - ly, l - lx:r - lx]
                    picture[t:b, l:r] = ((xs & 255) << 16) | ((ys & 255) << 8) | 0x80
                wait_until(lambda: np.array_equal(window_pixels(x, y, w, h), picture), f"{name} ({what})")
        finally:
            win.stop()
    return []


def scenario_input():
    front, back = front_and_back(log_moves=True)
    fx, fy = FRONT_RECT[:2]
    since = front.mark()
    xdo("mousemove", "--sync", fx + 123, fy + 234)
    front.expect(r"event move \d+ 123 234", since)
    # (client point of the front window, does the front window own it)
    points = [((400, 20), False), ((2, 2), False), ((797, 596), False), ((299, 59), True),
              ((400, 300), True), ((30, 30), True), ((400, 60), True)]
    for (cx, cy), inside in points:
        f0, b0 = front.mark(), back.mark()
        click_at(fx + cx, fy + cy)
        target, other = (front, back) if inside else (back, front)
        tx, ty = (cx, cy) if inside else (fx + cx, fy + cy)
        target.expect(rf"event up \d+ {tx} {ty} left", since=(f0 if inside else b0))
        # Let the other window pass its loop once, then it must have seen no click.
        other.command("pos")
        check(other.clicks(b0 if inside else f0) == [],
              f"click at client ({cx},{cy}) also reached '{other.title}': {other.clicks(b0 if inside else f0)}")
        check(target.clicks(f0 if inside else b0) ==
              [("down", tx, ty, "left"), ("up", tx, ty, "left")], f"click at ({cx},{cy}) seen as "
              f"{target.clicks(f0 if inside else b0)}")

    # Other buttons and the wheel (X buttons 4 and 5: away from and toward the user).
    xdo("mousemove", "--sync", fx + 400, fy + 300)
    for xbutton, name in ((3, "right"), (2, "middle")):
        since = front.mark()
        xdo("click", xbutton)
        front.expect(rf"event up \d+ 400 300 {name}", since)
        check(front.clicks(since) == [("down", 400, 300, name), ("up", 400, 300, name)], f"{name} click")
    for xbutton, notches in ((4, 1), (5, -1)):
        since = front.mark()
        xdo("click", xbutton)
        front.expect(rf"event wheel \d+ 400 300 {notches}", since)

    # Keys and characters: Esc and Return come with their characters; text is decoded from UTF-8.
    front.command("focus")
    since = front.mark()
    probe("mapkey", "eacute")  # xdotool's own remapping for one key races the key press
    xdo("key", "Escape", "Return", "KP_Enter", "Left", "Right", "Up", "Down", "Home", "End", "Prior", "Next", "a",
        "eacute")
    expected = ["key Escape", "char 27", "key Return", "char 13", "key Return", "char 13", "key Left",
                "key Right", "key Up", "key Down", "key Home", "key End", "key PageUp", "key PageDown",
                "key Other", "char 97", "char 233"]  # SDL has no key for the spare keycode, only text
    front.expect(r"event char \d+ 233", since)
    with front.cv:
        got = [re.sub(r"^event (\w+) \d+ ", r"\1 ", l) for l in front.lines[since:] if re.match(r"event (key|char) ", l)]
    check(got == expected, f"keys seen as {got}")
    return [front, back]


def wm_running():
    out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True).stdout
    return "window id" in out


# The window managers of the test matrix: how each is started (a private HOME keeps their
# settings out of the user's), and what else it needs.
WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable"],
    "fluxbox": ["fluxbox", "-no-slit"],
    "icewm": ["icewm"],
    # xfwm4 keeps its settings in xfconf, which it reaches over a session bus of its own.
    "xfwm4": ["dbus-run-session", "--", "xfwm4", "--compositor=on", "--vblank=off", "--sm-client-disable"],
}


def start_wm(name):
    """Starts the window manager `name` and waits until it manages the screen; a start that
    fails at once (the server was busy) is tried again. None for "nowm"."""
    if name in (None, "nowm"):
        return None
    home = os.path.join(TMP, f"home-{name}")
    os.makedirs(home, exist_ok=True)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
    log_path = os.path.join(TMP, f"{name}.log")
    for attempt in range(3):
        log = open(log_path, "w")
        wm = subprocess.Popen(WINDOW_MANAGERS[name], stdout=log, stderr=log, env=env,
                              stdin=subprocess.DEVNULL, start_new_session=True)
        try:
            wait_until(lambda: wm.poll() is not None or wm_running(), f"{name} to start", timeout=20)
        except Failure:
            pass
        if wm.poll() is None and wm_running():
            time.sleep(0.5)  # its panels and first layout
            return wm
        if wm.poll() is None:
            wm.kill()
        time.sleep(0.5)
    raise Failure(f"{name} did not take over the screen; it said: {open(log_path).read()[-500:]!r}")


def start_openbox():
    return start_wm("openbox")


def stop_wm(wm):
    """Ends the window manager and whatever it started (a bus, its helpers)."""
    if not wm:
        return
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(wm.pid, sig)
        except ProcessLookupError:
            break
        try:
            wm.wait(5)
            break
        except subprocess.TimeoutExpired:
            pass


_last_nudge = [0.0]


def nudge():
    """A window manager follows only motion that comes after its grab, and the first step can
    race the grab: every half second, wiggle the pointer by one pixel and back."""
    if time.monotonic() - _last_nudge[0] > 0.5:
        if _last_nudge[0]:
            xdo("mousemove_relative", "--", 1, 0)
            xdo("mousemove_relative", "--", -1, 0)
        _last_nudge[0] = time.monotonic()
    return False


def drag(front, start, steps):
    """Presses at `start` (root), moves by `steps`, following the window, releases."""
    x0, y0 = position(front.window)
    since = front.mark()
    xdo("mousemove", "--sync", *start)
    xdo("mousedown", 1)
    front.expect(rf"event down \d+ {start[0] - x0} {start[1] - y0} left", since)
    dx = dy = 0
    _last_nudge[0] = 0.0
    for sx, sy in steps:
        dx, dy = dx + sx, dy + sy
        xdo("mousemove_relative", "--", sx, sy)
        wait_until(lambda: position(front.window) == (x0 + dx, y0 + dy) or nudge(), f"window to follow to +{dx},+{dy}")
    xdo("mouseup", 1)
    return since, (x0 + dx, y0 + dy)


def scenario_move(with_wm):
    wm = start_openbox() if with_wm else None
    front = Harness("front", FRONT, FRONT_RECT, notched=True)
    procs = [front]
    try:
        wait_until(lambda: position(front.window) == FRONT_RECT[:2], "the window at its position")
        for steps in ([(10, 6), (10, 6), (10, 6), (10, 7)], [(-12, -5), (-18, -10)]):
            x0, y0 = position(front.window)
            front.command("movemode on")
            since, target = drag(front, (x0 + 400, y0 + 300), steps)
            wait_until(lambda: position(front.window) == target, f"window at {target} after release")
            wait_until(lambda: front.ask("pos", r"pos (-?\d+) (-?\d+)").groups() == tuple(map(str, target)),
                       "windowPosition() to report the new position", timeout=5)
            # The move's own press is the only button event: no release, no click.
            check(front.clicks(since) == [("down", 400, 300, "left")], f"move logged {front.clicks(since)}")
            # The window takes clicks again afterwards (SDL saw the release the move consumed).
            front.command("movemode off")
            since = front.mark()
            click_at(target[0] + 200, target[1] + 200)
            front.expect(r"event up \d+ 200 200 left", since)
            check(front.clicks(since) == [("down", 200, 200, "left"), ("up", 200, 200, "left")],
                  f"click after move seen as {front.clicks(since)}")
        check(position(front.window) == (FRONT_RECT[0] + 10, FRONT_RECT[1] + 10), "moves did not add up")
    finally:
        if wm:
            wm.terminate()
            wm.wait(5)
    return procs


def cursor_pixels(with_alpha):
    rows = []
    for y in range(32):
        row = []
        for x in range(32):
            opaque = not with_alpha or x + y < 32
            row.append(0xFF000000 | (x * 8) << 16 | (y * 8) << 8 | 0x40 if opaque else 0)
        rows.append(row)
    return rows


def read_cursor():
    lines = probe("cursor").splitlines()
    w, h, xhot, yhot = map(int, lines[0].split())
    return (w, h, xhot, yhot), [[int(v, 16) for v in line.split()] for line in lines[1:]]


def scenario_cursor():
    front = Harness("front", FRONT, FRONT_RECT, notched=True)
    xdo("mousemove", "--sync", FRONT_RECT[0] + 400, FRONT_RECT[1] + 300)
    for kind in ("alpha", "opaque", "alpha"):
        front.command(f"cursor {kind}")
        want = cursor_pixels(kind == "alpha")
        wait_until(lambda: read_cursor() == ((32, 32, 3, 5), want), f"the {kind} cursor on screen", timeout=5)
    return [front]


def net_wm_state(window):
    return subprocess.run(["xprop", "-id", str(window), "_NET_WM_STATE"], capture_output=True,
                          text=True).stdout.strip()


def scenario_fullscreen(with_wm):
    wm = start_openbox() if with_wm else None
    try:
        front = Harness("front", FRONT, FRONT_RECT, notched=True)
        front.ask("display", r"display 0 0 1024 768")
        full = None
        for cycle in range(5):
            front.command("full show")
            if full is None:
                full = wait_until(lambda: [w for w in front.find_windows() if w != front.window], "full window")[0]
            wait_until(lambda: geometry(full) == (0, 0, 1024, 768, 1), f"full window shown (cycle {cycle})")
            wait_until(lambda: packed(screenshot()[[5, 700], [5, 1000]]).tolist() == [FULL, FULL],
                       "full window's frame on screen")
            if with_wm:
                check("_NET_WM_STATE_FULLSCREEN" in net_wm_state(full),
                      f"the window manager does not keep the window full-screen: {net_wm_state(full)!r}")
            front.command("full hide")
            wait_until(lambda: geometry(full)[4] == 0, f"full window hidden (cycle {cycle})")
            wait_until(lambda: int(probe("focus")) == front.window, "the focus back on the main window", timeout=5)
        since = front.mark()
        xdo("key", "Escape")
        front.expect(r"event key 1 Escape", since)
        rc = front.stop()
        check(rc == 0, f"harness ended with {rc}")
    finally:
        if wm:
            wm.terminate()
            wm.wait(5)
    return [front]


def scenario_resize():
    front = Harness("front", FRONT, FRONT_RECT)
    # Larger than before, so that only a surface of the new size can fill it.
    front.command("bounds 50 40 900 650")
    wait_until(lambda: geometry(front.window) == (50, 40, 900, 650, 1), "the new bounds")
    front.command("paint 0 0 900 650 00ff00")
    front.command("present 0 0 900 650")
    wait_until(lambda: bool((window_pixels(50, 40, 900, 650) == 0x00FF00).all()), "the resized frame on screen")
    front.ask("pos", r"pos 50 40")
    return [front]


def scenario_noshape():
    """Where the display cannot shape windows (here SDL's offscreen driver, not X11), the
    backend says so once and goes on with a plain window."""
    log = os.path.join(TMP, "stderr.txt")
    with open(log, "w") as err:
        front = Harness("front", FRONT, FRONT_RECT, notched=True, stderr=err,
                        env=dict(os.environ, SDL_VIDEODRIVER="offscreen"))
        for cmd in ("reshape", "movemode on", "cursor alpha", "full show", "full hide", "show"):
            front.command(cmd)
        rc = front.stop()
        check(rc == 0, f"harness ended with {rc}")
    lines = open(log).read().splitlines()
    notice = "kryla-artpack: window shape not supported here; showing a plain borderless window"
    check(lines.count(notice) == 1, f"expected the notice once on stderr, got {lines}")
    return []


def scenario_xerror():
    """A window destroyed behind the program's back makes X errors, which must not end it."""
    log = os.path.join(TMP, "stderr.txt")
    with open(log, "w") as err:
        front = Harness("front", FRONT, FRONT_RECT, notched=True, stderr=err)
        probe("destroy", front.window)
        for cmd in ("reshape", "present 0 0 800 599", "hide", "show", "cursor alpha", "bounds 10 10 300 200"):
            front.command(cmd)
        rc = front.stop()
        check(rc == 0, f"harness ended with {rc}")
    text = open(log).read()
    reports = [line for line in text.splitlines() if "X error ignored" in line]
    check(reports, f"no X error was reported: {text!r}")
    check(all(line.startswith("kryla-artpack: X error ignored: ") for line in reports),
          f"an X error line without the program's name: {reports!r}")
    return []


def scenario_close():
    front = Harness("front", FRONT, FRONT_RECT)
    probe("close", front.window)
    front.expect(r"event close 1")
    check(front.p.wait(5) == 0, "harness did not end after Quit")
    return [front]


SCENARIOS = {
    "shape": scenario_shape,
    "input": scenario_input,
    "upload": scenario_upload,
    "layers": scenario_layers,
    "move_nowm": lambda: scenario_move(False),
    "move_openbox": lambda: scenario_move(True),
    "cursor": scenario_cursor,
    "fullscreen": lambda: scenario_fullscreen(False),
    "fullscreen_openbox": lambda: scenario_fullscreen(True),
    "resize": scenario_resize,
    "noshape": scenario_noshape,
    "xerror": scenario_xerror,
    "close": scenario_close,
}

if __name__ == "__main__":
    started = time.monotonic()
    try:
        for h in SCENARIOS[SCENARIO]():
            h.stop()
    except Failure as e:
        print(f"FAIL {SCENARIO}: {e}")
        sys.exit(1)
    print(f"PASS {SCENARIO} ({time.monotonic() - started:.1f} s)")
