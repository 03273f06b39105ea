#!/usr/bin/python3
"""The real program on a real X server under seeded random input, checked step by step
against the scripted runner fed the same input.

    desktop_soak.py WM SECONDS SEED PROGRAM HARNESS PROBE SKIN_BMP

Run it under one X server of its own (xvfb-run -a -s "-screen 0 1024x768x24 -noreset"); WM is
a window manager of the test matrix or "nowm"; the runner comes from ARTPACK_RUNNER. The
program and the runner both run on a copy of PROGRAM's folder with a broken picture added
to GFX and ASCII, so that the error box comes up now and then.

After every step:
  - the main window sits where the runner puts it (it moves only when dragged by the skin),
    and after a drag, tap or stopped click the bare pointer does not carry it along;
  - the program runs, and every few steps a hover lights the Next button on screen;
  - the viewers and the error box that show on screen are the ones the runner shows;
  - the resident memory is sampled; at the end its median over the last tenth of the run
    must not be more than 10 % above that over the first tenth after the warm-up.
A failure prints the seed, the step, the last 20 steps and what was seen, and exits 1.
"""
import json
import os
import random
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import types

import numpy as np

WM, SECONDS, SEED = sys.argv[1], float(sys.argv[2]), int(sys.argv[3])
PROGRAM, HARNESS, PROBE, SKIN = sys.argv[4:8]
RUNNER = os.environ["ARTPACK_RUNNER"]

# The release folder copied, with a picture of junk among the pictures and the text art.
FOLDER = tempfile.mkdtemp(prefix="desktop-soak-")
shutil.copy2(PROGRAM, FOLDER)
shutil.copytree(os.path.join(os.path.dirname(PROGRAM), "Artpack"), os.path.join(FOLDER, "Artpack"))
_junk = random.Random(SEED)
# First in the text art (every ASCII button shows it), in the middle of the pictures.
for sub, name in (("GFX", "m-broken.png"), ("ASCII", "a-broken.png")):
    with open(os.path.join(FOLDER, "Artpack", sub, name), "wb") as f:
        f.write(bytes(_junk.randrange(256) for _ in range(4000)))
COPY = os.path.join(FOLDER, os.path.basename(PROGRAM))

# The helpers of the real-window tests: the presenter, xdotool, the probe, screenshots.
sys.argv = [sys.argv[0], "desktop_soak", COPY, HARNESS, PROBE, SKIN]
_pwt_path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "skinned_window",
                         "program_window_tests.py")
pwt = types.ModuleType("program_window_tests")
pwt.__file__ = _pwt_path
with open(_pwt_path) as _f:
    exec(compile(_f.read(), _pwt_path, "exec"), pwt.__dict__)
wt = pwt.wt
xdo, geometry, position = wt.xdo, wt.geometry, wt.position

SCREEN = (1024, 768)
MAIN_SIZE = (800, 599)
PAUSE = 0.15           # after every step, on screen and (as virtual time) in the runner
LIVENESS_EVERY = 20    # steps between two hover probes
HISTORY = 20
# DESKTOP_SOAK_RESTART=1: a step that ends the program (in the runner and on screen alike)
# starts both again and is counted, instead of failing the run.
ENDING_ALLOWED = os.environ.get("DESKTOP_SOAK_RESTART") == "1"
EDGE = 30              # the main window is dragged no nearer the screen's edges (twice at the bottom)
TRACE = bool(os.environ.get("DESKTOP_SOAK_TRACE"))
# The share of the random steps (after the warm-up tour) left out of the memory figure too,
# from DESKTOP_SOAK_WARM_UP.
WARM_UP = float(os.environ.get("DESKTOP_SOAK_WARM_UP", "0.1"))

PREVIEW = pwt.PREVIEW
LIST = pwt.LIST
BAR = pwt.BAR
NEXT_BUTTON = pwt.NEXT_BUTTON
HOTSPOTS = [(660, 338), (699, 340), (736, 339)]
ABOUT = (764, 340)
TRANSPORT = [(677, 243), (692, 243), (702, 243), (714, 243), (729, 243)]
# The minimise and close marks are left alone: neither comes back by itself.
KEEP_OFF = [(747 - 6, 240 - 6, 14 + 12, 16 + 12), (763 - 6, 241 - 6, 12 + 12, 14 + 12)]
CONTROLS = [(648, 324, 125, 30), (634, 47, 129, 57), (640, 116, 133, 88), (650, 253, 100, 7),
            (668, 236, 71, 15), (157, 200, 466, 273), (672, 215, 98, 12)]
VIEWER_ARROWS = [(453, 30), (531, 30)]
MAIN_KEYS = ["Left", "Right", "Up", "Down", "Home", "End", "PageUp", "PageDown", "Return"]
VIEWER_KEYS = MAIN_KEYS + ["Escape"]
XKEY = {"PageUp": "Prior", "PageDown": "Next"}
RKEY = {"Escape": "Esc"}


class SoakFailure(Exception):
    pass


def inside(p, r):
    return r[0] <= p[0] < r[0] + r[2] and r[1] <= p[1] < r[1] + r[3]


def skin_points():
    """Points of the window's own pixels that lie on no control."""
    mask = pwt.skin_mask()
    ys, xs = np.nonzero(mask)
    pts = [(int(x), int(y)) for x, y in zip(xs[::97], ys[::97])
           if 4 <= x < 796 and 4 <= y < 595
           and not any(inside((x, y), r) for r in KEEP_OFF + CONTROLS)]
    return pts, mask


SKIN_POINTS, MASK = skin_points()


class Runner:
    """The scripted runner kept running, fed step by step."""

    def __init__(self):
        self.p = subprocess.Popen([RUNNER, "--program-folder", FOLDER, "--workdir", FOLDER,
                                   "--seed", str(SEED)], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def run(self, commands):
        for c in list(commands) + ["state"]:
            self.p.stdin.write(c + "\n")
        self.p.stdin.flush()
        while True:
            line = self.p.stdout.readline()
            if not line:
                if self.p.wait(30) == 0:
                    return {"terminated": True}  # the program's session ended
                raise SoakFailure(f"the runner failed: {self.p.stderr.read()[-500:]}")
            if line.startswith("{"):
                return json.loads(line)

    def close(self):
        try:
            self.p.stdin.write("quit\n")
            self.p.stdin.close()
        except BrokenPipeError:
            pass
        try:
            self.p.wait(30)
        except subprocess.TimeoutExpired:
            self.p.kill()


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def title_windows():
    pattern = "^" + pwt.TITLE.replace("[", r"\[").replace("]", r"\]") + "$"
    out = subprocess.run(["xdotool", "search", "--name", pattern], capture_output=True, text=True).stdout
    found = []
    for w in map(int, out.split()):
        try:
            g = geometry(w)
        except subprocess.CalledProcessError:
            continue
        if g[4]:
            found.append((w, g))
    return found


class Soak:
    def __init__(self):
        self.rng = random.Random(SEED)
        self.history = []
        self.step_no = 0
        self.restarts = 0
        self.counts = {}
        self.viewer_ids = {}       # X window -> "Form3" / "Form4"
        self.rss = []              # (time, KiB) of the process running now
        self.rss_runs = []
        self.liveness_probes = 0
        self.error_boxes = 0
        self.tour_steps = 0
        self.checks = 0
        self.start()

    # --- the two programs ---------------------------------------------------------------

    def start(self):
        self.runner = Runner()
        self.state = self.runner.run(["advance 500"])
        self.app = pwt.Presenter()
        wt.wait_until(lambda: geometry(self.app.window)[4] == 1, "the window mapped")
        time.sleep(0.5)
        w = self.state["windows"]["Form1"]
        self.origin_real = position(self.app.window)
        self.origin_runner = (w["left"], w["top"])
        self.viewer_ids = {}
        self.rss = []
        self.started = time.monotonic()

    def stop(self):
        self.runner.close()
        self.app.stop()

    def expected_main(self):
        w = self.state["windows"]["Form1"]
        return (self.origin_real[0] + w["left"] - self.origin_runner[0],
                self.origin_real[1] + w["top"] - self.origin_runner[1])

    def top(self):
        if self.state["errorBoxOpen"]:
            return "error"
        for form in ("Form3", "Form4"):
            if self.state["windows"][form]["visible"]:
                return form
        return "main"

    def fail(self, what):
        raise SoakFailure(what)

    # --- input on screen ----------------------------------------------------------------

    def origin_of(self, target):
        if target == "main":
            return position(self.app.window)
        if target == "error":
            box = self.error_box()
            if box is None:
                self.fail("no error box on screen to aim at")
            return box[1][:2]
        return (0, 0)

    def origin_runner_of(self, target, x, y):
        """A client point of a viewer or the error box on the runner's screen."""
        if target == "error":
            _, g = self.error_box_geometry()
            # The runner centres the box over its main window as the program does on screen.
            m = self.state["windows"]["Form1"]
            return (m["left"] + (MAIN_SIZE[0] - g[0]) // 2 + x, m["top"] + (MAIN_SIZE[1] - g[1]) // 2 + y)
        return (x, y)

    def error_box(self):
        for w, g in title_windows():
            if (g[2], g[3]) not in (MAIN_SIZE, SCREEN):
                return (w, g)
        return None

    def mouse_to(self, target, p):
        ox, oy = self.origin_of(target)
        x = min(max(ox + p[0], 0), SCREEN[0] - 1)
        y = min(max(oy + p[1], 0), SCREEN[1] - 1)
        # xdotool's --sync waits for the pointer to move, which it never does where it already is.
        at = subprocess.run(["xdotool", "getmouselocation", "--shell"], capture_output=True,
                            text=True).stdout.split()
        if at[:2] != [f"X={x}", f"Y={y}"]:
            xdo("mousemove", "--sync", x, y)

    def stopped(self, fn):
        self.app.p.send_signal(signal.SIGSTOP)
        try:
            fn()
        finally:
            self.app.p.send_signal(signal.SIGCONT)

    # --- the steps ----------------------------------------------------------------------

    def point_on(self, target):
        r = self.rng
        if target == "main":
            kind = r.choice(["skin", "skin", "skin", "hotspot", "hotspot", "hotspot", "preview", "preview",
                             "list", "list", "transport", "bar", "about"])
            if kind == "skin":
                p = r.choice(SKIN_POINTS)
            elif kind == "hotspot":
                p = r.choice(HOTSPOTS)
            elif kind == "about":
                p = ABOUT
            elif kind == "preview":
                p = (PREVIEW[0] + r.randrange(PREVIEW[2]), PREVIEW[1] + r.randrange(PREVIEW[3]))
            elif kind == "list":
                p = (LIST[0] + r.randrange(LIST[2]), LIST[1] + r.randrange(LIST[3]))
            elif kind == "transport":
                p = r.choice(TRANSPORT)
            else:
                p = (BAR[0] + r.randrange(BAR[2]), BAR[1] + r.randrange(BAR[3]))
            return kind, p
        if target == "error":
            _, g = self.error_box_geometry()
            w, h = g
            kind = r.choice(["ok", "ok", "ok", "caption", "text"])
            if kind == "ok":
                return kind, ((w - 75) // 2 + r.randrange(6, 70), h - 16 - 23 + r.randrange(4, 20))
            if kind == "caption":
                return kind, (r.randrange(10, w - 10), r.randrange(3, 20))
            return kind, (r.randrange(60, w - 10), r.randrange(40, 60))
        kind = r.choice(["arrow", "arrow", "picture", "picture", "margin"])
        if kind == "arrow":
            a = r.choice(VIEWER_ARROWS)
            return kind, (a[0] + r.randrange(-8, 9), a[1] + r.randrange(-8, 9))
        if kind == "margin":
            return kind, (r.choice([r.randrange(2, 60), r.randrange(964, 1022)]), r.randrange(100, 700))
        return kind, (r.randrange(300, 724), r.randrange(200, 568))

    def error_box_geometry(self):
        box = wt.wait_until(self.error_box, "the error box on screen", timeout=3)
        return box[0], (box[1][2], box[1][3])

    def fixed_step(self, desc, target, p=None, key=None):
        """A step of the warm-up tour: a 80 ms click at `p` of `target`, or a key."""
        if key:
            return (f"tour: key {key} on {self.top()}", [f"target {target}", f"key {RKEY.get(key, key)}"],
                    lambda: xdo("key", XKEY.get(key, key)), None)
        x, y = p

        def act():
            self.mouse_to(target, p)
            xdo("mousedown", 1)
            time.sleep(0.08)
            xdo("mouseup", 1)
        return (f"tour: click at {desc} {x},{y} of {target}",
                [f"target {target}", f"move {x} {y}", f"press {x} {y}", "advance 80", f"release {x} {y}"],
                act, None)

    def dismiss_box(self):
        while self.top() == "error":
            _, (w, h) = self.error_box_geometry()
            yield self.fixed_step("ok", "error", ((w - 75) // 2 + 37, h - 28))

    def tour(self):
        """Every picture and text in its viewer and every track once, before the memory
        figure counts: what the program takes on first meeting them is no growth."""
        yield self.fixed_step("skin", "main", (60, 300))
        centre = (PREVIEW[0] + 233, PREVIEW[1] + 136)
        for hotspot, n in ((HOTSPOTS[0], len(self.state["GfxFiles"])),
                           (HOTSPOTS[2], len(self.state["AsciiFiles"]))):
            yield self.fixed_step("hotspot", "main", hotspot)
            yield from self.dismiss_box()
            yield self.fixed_step("list", "main", (LIST[0] + 40, LIST[1] + 20))
            yield from self.dismiss_box()
            yield self.fixed_step("preview", "main", centre)
            yield from self.dismiss_box()
            for _ in range(n + 1):
                if self.top() not in ("Form3", "Form4"):
                    break
                yield self.fixed_step("", "main", key="Right")
                yield from self.dismiss_box()
            if self.top() in ("Form3", "Form4"):
                yield self.fixed_step("picture", self.top().lower(), (512, 384))
            yield from self.dismiss_box()
        yield self.fixed_step("hotspot", "main", HOTSPOTS[1])
        for _ in range(len(self.state["MusicFiles"])):
            yield self.fixed_step("next", "main", TRANSPORT[4])
            yield from self.dismiss_box()

    def make_step(self):
        """Picks the next step for the window in front; returns its description, the runner's
        commands and what to do on screen."""
        r = self.rng
        top = self.top()
        target = {"main": "main", "error": "error", "Form3": "form3", "Form4": "form4"}[top]
        if top == "error" and r.random() < 0.15:
            # Now and then something aimed at the main window behind the box.
            target = "main"
        if self.step_no == 0:
            kinds = ["click"]   # gives the window the focus where nobody has it
        elif target == "error":
            kinds = ["click"] * 4 + ["tap", "key", "move"]
        else:
            kinds = ["click"] * 5 + ["tap"] * 2 + ["stopped"] * 2 + ["drag"] * 3 + ["key"] * 3 + \
                    ["wheel", "move", "move"]
        kind = r.choice(kinds)
        if kind == "key" and target == "main" and top != "main":
            kind = "click"
        right = r.random() < 0.2
        rb = " right" if right else ""
        xb = 3 if right else 1
        where, p = self.point_on(target if target != "main" or top == "main" else "main")
        rcmds = [f"target {target}"]
        if kind == "key":
            if top == "main":
                name = r.choice(MAIN_KEYS)
            elif top == "error":
                name = r.choice(["Return", "Escape", "Left"])
            else:
                name = r.choice(VIEWER_KEYS)
            desc = f"key {name} on {top}"
            rcmds += [f"key {RKEY.get(name, name)}"]
            return desc, rcmds, lambda: xdo("key", XKEY.get(name, name)), None
        x, y = p
        if kind == "move":
            desc = f"move to {where} {x},{y} of {target}"
            return desc, rcmds + [f"move {x} {y}"], lambda: self.mouse_to(target, p), None
        if kind == "wheel":
            n = r.choice([-3, -2, -1, 1, 2, 3])
            desc = f"wheel {n} at {where} {x},{y} of {target}"

            def act():
                self.mouse_to(target, p)
                for _ in range(abs(n)):
                    xdo("click", 4 if n > 0 else 5)
            return desc, rcmds + [f"move {x} {y}", f"wheel {x} {y} {n}"], act, None
        if kind == "click":
            hold = r.randrange(50, 121)
            desc = f"click{rb} ({hold} ms) at {where} {x},{y} of {target}"

            def act():
                self.mouse_to(target, p)
                xdo("mousedown", xb)
                time.sleep(hold / 1000)
                xdo("mouseup", xb)
            return desc, rcmds + [f"move {x} {y}", f"press {x} {y}{rb}", f"advance {hold}",
                                  f"release {x} {y}{rb}"], act, None
        if kind == "tap":
            desc = f"tap{rb} at {where} {x},{y} of {target}"

            def act():
                self.mouse_to(target, p)
                xdo("click", xb)
            return desc, rcmds + [f"move {x} {y}", f"click {x} {y}{rb}"], act, ("bare" if target == "main" else None)
        if kind == "stopped":
            desc = f"click{rb} while stopped at {where} {x},{y} of {target}"

            def act():
                self.mouse_to(target, p)

                def press_release():
                    xdo("mousedown", xb)
                    time.sleep(0.1)
                    xdo("mouseup", xb)
                    time.sleep(0.1)
                self.stopped(press_release)
            return desc, rcmds + [f"move {x} {y}", f"press {x} {y}{rb}", f"release {x} {y}{rb}"], act, \
                ("bare" if target == "main" else None)
        # A drag, kept to where the main window stays on the screen whatever it does.
        w = self.state["windows"]["Form1"]
        real = position(self.app.window)
        # Away from the screen's edges too: window managers snap a window they move to an edge
        # (or their task bar) within a few pixels.
        lo_x, hi_x = max(-80, EDGE - real[0]), min(80, SCREEN[0] - MAIN_SIZE[0] - EDGE - real[0])
        lo_y, hi_y = max(-60, EDGE - real[1]), min(60, SCREEN[1] - MAIN_SIZE[1] - 2 * EDGE - real[1])
        dx = r.randint(min(lo_x, hi_x), max(lo_x, hi_x))
        dy = r.randint(min(lo_y, hi_y), max(lo_y, hi_y))
        n = r.randint(2, 5)
        steps = [(dx * (i + 1) // n - dx * i // n, dy * (i + 1) // n - dy * i // n) for i in range(n)]
        desc = f"drag{rb} from {where} {x},{y} of {target} by {dx},{dy} in {n}"
        # In screen coordinates: the runner places client points by where the window is now.
        if target == "main":
            x0, y0 = w["left"] + x, w["top"] + y
        else:
            x0, y0 = self.origin_runner_of(target, x, y)
        cmds = ["target screen", f"move {x0} {y0}", f"press {x0} {y0}{rb}", "advance 100"]
        cx, cy = x0, y0
        for sx, sy in steps:
            cx, cy = cx + sx, cy + sy
            cmds += [f"move {cx} {cy}", "advance 50"]
        cmds += [f"release {cx} {cy}{rb}"]

        def act(expect_move):
            self.mouse_to(target, p)
            xdo("mousedown", xb)
            time.sleep(0.1)
            for sx, sy in steps:
                xdo("mousemove_relative", "--", sx, sy)
                time.sleep(0.05)
            if expect_move is not None:
                # A window manager follows only motion after its grab: give it a nudge.
                wt._last_nudge[0] = 0.0
                try:
                    wt.wait_until(lambda: position(self.app.window) == expect_move or wt.nudge(),
                                  "the window to follow the drag", timeout=3)
                except wt.Failure:
                    xdo("mouseup", xb)
                    self.fail(f"during the drag the window stayed at {position(self.app.window)}, "
                              f"the runner moved it to {expect_move} (origin {self.origin_real})")
            xdo("mouseup", xb)
        return desc, cmds, act, "drag"

    # --- the checks ---------------------------------------------------------------------

    def seen_windows(self):
        """What shows on screen: main, Form3/Form4 (by the X window each turned out to be),
        error; and the main window's position."""
        seen, pos = set(), None
        for w, g in title_windows():
            size = (g[2], g[3])
            if w == self.app.window:
                seen.add("main")
                pos = g[:2]
            elif size == SCREEN:
                seen.add(self.viewer_ids.get(w, f"viewer {w}"))
            else:
                seen.add("error")
        return seen, pos

    def wanted_windows(self):
        want = set()
        if self.state["windows"]["Form1"]["visible"] and not self.state["windows"]["Form1"]["minimized"]:
            want.add("main")
        for form in ("Form3", "Form4"):
            if self.state["windows"][form]["visible"]:
                want.add(form)
        if self.state["errorBoxOpen"]:
            want.add("error")
        return want

    def check_windows(self):
        want = self.wanted_windows()
        # A viewer seen for the first time is the one the runner opened.
        last = [None]

        def matches():
            seen, pos = self.seen_windows()
            new = [s for s in seen if s.startswith("viewer ")]
            opened = [f for f in want if f.startswith("Form") and f not in self.viewer_ids.values()]
            if len(new) == 1 and len(opened) == 1:
                self.viewer_ids[int(new[0].split()[1])] = opened[0]
                seen, pos = self.seen_windows()
            last[0] = (seen, pos)
            return seen == want and pos == self.expected_main()
        try:
            wt.wait_until(matches, "the windows as the runner has them", timeout=3)
        except wt.Failure:
            seen, pos = last[0]
            if seen != want:
                self.fail(f"on screen {sorted(seen)}, in the runner {sorted(want)}")
            self.fail(f"the main window is at {pos}, the runner has it at {self.expected_main()} "
                      f"(runner {self.state['windows']['Form1']['left']},{self.state['windows']['Form1']['top']}, "
                      f"origins real {self.origin_real} runner {self.origin_runner})")
        self.checks += 1

    def bare_pointer(self):
        """Moves the pointer with no button held, here and in the runner: the window stays."""
        before = position(self.app.window)
        target = "main"
        p = (self.rng.randrange(200, 600), self.rng.randrange(150, 450))
        cmds = ["target main"]
        for i in range(1, 4):
            q = (p[0] + 15 * i, p[1] + 9 * i)
            self.mouse_to(target, q) if i == 1 else xdo("mousemove_relative", "--", 15, 9)
            cmds.append(f"move {q[0]} {q[1]}")
            time.sleep(0.05)
        time.sleep(0.3)
        self.state = self.runner.run(cmds)
        after = position(self.app.window)
        self.record(f"bare pointer from {p[0] + 15},{p[1] + 9} of main in 3 moves")
        if after != before:
            self.fail(f"the window followed the bare pointer from {before} to {after}")

    def liveness(self):
        """A hover over the Next button lights it on screen."""
        lit, plain = pwt.picture("btn_next_h.png"), pwt.picture("btn_next.png")
        self.state = self.runner.run(["target main", "move 60 300", "move 729 243"])
        self.mouse_to("main", (60, 300))
        self.mouse_to("main", (729, 243))
        self.record("liveness: hover over Next")
        try:
            wt.wait_until(lambda: bool((pwt.region(self.app, NEXT_BUTTON) == lit).all()),
                          "the lit Next button", timeout=5)
        except wt.Failure:
            shown = pwt.region(self.app, NEXT_BUTTON)
            self.fail(f"the program does not answer: a hover does not light Next "
                      f"({int((shown != lit).sum())} pixels differ from lit, "
                      f"{int((shown != plain).sum())} from plain)")
        self.liveness_probes += 1

    def record(self, desc):
        self.history.append(f"{self.step_no}: {desc}")
        del self.history[:-HISTORY]

    # --- the run ------------------------------------------------------------------------

    def step(self, fixed=None):
        desc, cmds, act, after = fixed or self.make_step()
        self.record(desc)
        kind = "stopped click" if "stopped" in desc else desc.split()[0]
        self.counts[kind] = self.counts.get(kind, 0) + 1
        self.error_boxes += "error" in self.wanted_windows()
        before_state = self.state
        self.state = self.runner.run(cmds + [f"advance {int(PAUSE * 1000)}"])
        if after == "drag":
            b, a = before_state["windows"]["Form1"], self.state["windows"]["Form1"]
            moved = (a["left"], a["top"]) != (b["left"], b["top"])
            act(self.expected_main() if moved else None)
        else:
            act()
        time.sleep(PAUSE)
        if self.state["terminated"]:
            rc = self.app.ended(5)
            if rc is None:
                self.fail("the runner's program ended, the real one still runs")
            if not ENDING_ALLOWED:
                # Nothing here asks the program to end (no Esc on the main window, no close mark).
                self.fail(f"the program ended (status {rc}), in the runner too, after '{desc}'")
            self.restarts += 1
            self.rss_runs.append(self.rss)
            self.runner.close()
            self.record(f"both ended (status {rc}); started again")
            self.start()
            return
        if self.app.p.poll() is not None:
            self.fail(f"the program ended with status {self.app.p.returncode}: "
                      f"{self.app.p.stderr.read()[-500:]}")
        self.check_windows()
        if after in ("drag", "bare") and self.top() == "main":
            self.bare_pointer()
            self.check_windows()
        if self.step_no % LIVENESS_EVERY == LIVENESS_EVERY - 1 and self.top() == "main":
            self.liveness()
        self.rss.append((time.monotonic() - self.started, rss_kib(self.app.p.pid)))

    def run(self):
        end = time.monotonic() + SECONDS
        for fixed in self.tour():
            t = time.monotonic()
            self.step(fixed)
            if TRACE:
                print(f"{self.step_no} {time.monotonic() - t:.2f} s {self.history[-1]}", file=sys.stderr)
            self.step_no += 1
        self.tour_steps = self.step_no
        self.tour_peak = max((k for _, k in self.rss), default=0)
        self.rss = []
        while time.monotonic() < end:
            self.step()
            self.step_no += 1
        self.rss_runs.append(self.rss)

    def memory(self):
        """(first, last, growth %) of the longest run of the program, or None when too short."""
        run = max(self.rss_runs, key=len)
        # The warm-up: the first fifth of the samples (every picture and track met once).
        kept = [k for _, k in run[int(len(run) * WARM_UP):]]
        if len(kept) < 20:
            return None
        tenth = len(kept) // 10
        # What the program holds depends on what it shows (one picture is larger than another):
        # the tour showed every picture and played every track, so its peak is a state the
        # program may come back to at any time. Only growth beyond that counts.
        first = max(statistics.median(kept[:tenth]), getattr(self, "tour_peak", 0))
        last = statistics.median(kept[-tenth:])
        tenths = [run[min(len(run) - 1, len(run) * i // 10)][1] for i in range(11)]
        return first, last, 100.0 * (last - first) / first, max(k for _, k in run), tenths


def main():
    started = time.monotonic()
    wm = wt.start_wm(WM)
    soak = None
    try:
        soak = Soak()
        soak.run()
        mem = soak.memory()
        if mem is None:
            raise SoakFailure("too few steps to judge the memory")
        first, last, growth, peak, tenths = mem
        summary = (f"{soak.step_no} steps ({soak.tour_steps} of the tour) in {time.monotonic() - started:.0f} s under {WM}, seed {SEED}: "
                   f"{soak.checks} window checks, {soak.liveness_probes} hover probes, "
                   f"{soak.restarts} restarts, {soak.error_boxes} steps with the error box, viewers seen {sorted(set(soak.viewer_ids.values()))}; "
                   f"steps {dict(sorted(soak.counts.items()))}; "
                   f"RSS {first:.0f} -> {last:.0f} KiB ({growth:+.1f} %), peak {peak} KiB; "
                   f"RSS at each tenth of the run {tenths} KiB")
        if growth > 10.0:
            raise SoakFailure(f"the resident memory grew by {growth:.1f} %: {summary}")
        print(f"PASS desktop soak: {summary}")
        return 0
    except (SoakFailure, wt.Failure, subprocess.CalledProcessError) as e:
        print(f"FAIL desktop soak under {WM}, seed {SEED}, step {soak.step_no if soak else 0}: {e}")
        if soak:
            print("last steps:")
            for line in soak.history:
                print("  " + line)
            print(f"runner: top {soak.top()}, windows "
                  f"{ {k: v['visible'] for k, v in soak.state['windows'].items()} }, "
                  f"errorBoxOpen {soak.state['errorBoxOpen']}, messages {soak.state['messages'][-3:]}")
        return 1
    finally:
        if soak:
            soak.stop()
        wt.stop_wm(wm)
        shutil.rmtree(FOLDER, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
