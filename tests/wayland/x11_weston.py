"""weston on its X11 backend (pixman), in an Xvfb of its own, for the Wayland window tests.

weston 10's headless backend offers no wl_seat (and SDL 2.26's Wayland driver crashes without
one); on the X11 backend the X server's pointer and keyboard are weston's seat. The test drives
them with xdotool on the Xvfb, and weston hands them on to its clients; weston draws each
output, the clients' cursor surfaces included, into an X window of its own, which is placed on
the root where the output lies in weston's layout, so a screenshot of the root is what the
outputs show. Unlike sway, weston runs as root too: it runs
as the test's user, in a runtime folder of its own.
"""
import os
import shutil
import subprocess
import tempfile
import time

import numpy as np
from PIL import Image

from headless_sway import BACK, SCREEN, SKIPPED, packed, stop_process, wait_until

# The root is this much larger than weston's outputs, so that the pointer can rest outside
# weston's windows (see the pointer's first entry in Weston()).
MARGIN = 32


class Weston:
    """Xvfb, then weston's X11 backend in it: `outputs` outputs of `screen` (logical pixels) at
    `scale` side by side (an X window each, placed on the root as weston lays the outputs out),
    a plain background of `back`, no panel and no animations (weston.ini of its own). The root,
    its screenshots and the pointer are in device pixels. Exits with SKIPPED when weston, Xvfb,
    xdotool, xwininfo or ImageMagick's import is missing."""

    def __init__(self, outputs=1, screen=SCREEN, back=BACK, scale=1):
        missing = [t for t in ("weston", "Xvfb", "xdotool", "xwininfo", "import") if not shutil.which(t)]
        if missing:
            print(f"{', '.join(missing)} missing (scripts/setup.sh --test installs them)")
            raise SystemExit(SKIPPED)
        self.screen = screen
        self.scale = scale
        self.layout = (outputs * screen[0] * scale, screen[1] * scale)
        self.dir = tempfile.mkdtemp(prefix="artpack-weston-")
        self.p = None
        self.xvfb_log = open(os.path.join(self.dir, "xvfb.log"), "w")
        read_fd, write_fd = os.pipe()
        # -displayfd: the server takes a free display itself and names it once it listens.
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
             f"{self.layout[0] + MARGIN}x{self.layout[1] + MARGIN}x24", "-nolisten", "tcp"],
            pass_fds=(write_fd,), stdout=self.xvfb_log, stderr=subprocess.STDOUT)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start (see its log)")
        self.x_env = dict(os.environ, DISPLAY=f":{number}")
        self.x_env.pop("WAYLAND_DISPLAY", None)
        self.outside = (self.layout[0] + MARGIN // 2, self.layout[1] + MARGIN // 2)
        self.xdo("mousemove", *map(str, self.outside))

        ini = os.path.join(self.dir, "weston.ini")
        with open(ini, "w") as f:
            f.write("[core]\nidle-time=0\n"
                    f"[shell]\nbackground-color=0xff{back:06x}\npanel-position=none\nlocking=false\n"
                    "animation=none\nclose-animation=none\nstartup-animation=none\n"
                    "focus-animation=none\n"
                    "[keyboard]\nkeymap_layout=us\n")
        os.chmod(ini, 0o644)
        self.socket = "artpack-weston"
        cmd = ["weston", "--backend=x11-backend.so", "--use-pixman", "--shell=desktop-shell.so",
               f"--width={screen[0]}", f"--height={screen[1]}", f"--socket={self.socket}",
               f"--output-count={outputs}", f"--scale={scale}", "--idle-time=0", f"--config={ini}"]
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.dir,
               "XDG_RUNTIME_DIR": self.dir, "DISPLAY": self.x_env["DISPLAY"]}
        self.log = open(os.path.join(self.dir, "weston.log"), "w")
        self.p = subprocess.Popen(cmd, env=env, stdout=self.log, stderr=subprocess.STDOUT)
        try:
            self.settle(outputs, back)
        except BaseException:
            self.stop()  # no X server or compositor left behind
            raise
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.dir, WAYLAND_DISPLAY=self.socket)
        # Not the Xvfb's DISPLAY: a program that took X would show on the same root, over
        # weston's window, and pass for a Wayland client in the screenshots.
        self.env.pop("DISPLAY", None)
        self.env.pop("SDL_VIDEODRIVER", None)

    def settle(self, outputs, back):
        """Waits for weston's outputs and background, and brings its pointer in line."""
        screen = (self.screen[0] * self.scale, self.screen[1] * self.scale)
        wait_until(lambda: os.path.exists(os.path.join(self.dir, self.socket)), "weston's socket")
        # Every output's window opens at the root's top left: each goes where its output lies.
        for n in range(1, outputs):
            window = wait_until(lambda: self.window_of(n), f"weston's window of output {n}")
            self.xdo("windowmove", window, str(n * screen[0]), "0")
        # The desktop shell's background is drawn by a client of weston's: wait for it.
        wait_until(lambda: (self.shot() == back).mean() > 0.99, "weston's background")
        # weston's X backend leaves its pointer where it was (0, 0) when the X pointer first
        # comes into its window, and follows the X pointer's motion from there: every place
        # would be off by the first entry's. From the second entry on it takes the place the X
        # server gives; so the pointer goes in and out once before the test, and rests in
        # weston's top left corner.
        for n in range(outputs):
            self.xdo("mousemove", str(n * screen[0] + screen[0] // 2), str(screen[1] // 2))
            self.xdo("mousemove", *map(str, self.outside))
        self.xdo("mousemove", "0", "0")

    def xdo(self, *args):
        subprocess.run(["xdotool", *args], env=self.x_env, check=True, stdout=subprocess.DEVNULL)

    def window_of(self, output):
        """The X window that shows weston's output number `output`, or None."""
        # By xwininfo: weston names its windows in _NET_WM_NAME only, which xdotool's search
        # does not read.
        tree = subprocess.run(["xwininfo", "-root", "-children"], env=self.x_env, capture_output=True,
                              text=True).stdout
        for line in tree.splitlines():
            if f'"Weston Compositor - screen{output}"' in line:
                return line.split()[0]
        return None

    def shot(self):
        """weston's outputs as the root shows them, as packed 0xRRGGBB."""
        path = os.path.join(self.dir, "shot.png")
        subprocess.run(["import", "-window", "root", path], env=self.x_env, check=True)
        w, h = self.layout
        return packed(np.asarray(Image.open(path).convert("RGB"))[:h, :w])

    def stop(self):
        for p in (self.p, self.xvfb):
            if p is not None:
                stop_process(p)
        self.log.close()
        self.xvfb_log.close()
        if os.environ.get("ARTPACK_KEEP_SHOTS"):
            print(f"kept {self.dir}")
        else:
            shutil.rmtree(self.dir, ignore_errors=True)


class Pointer:
    """The X server's pointer, as weston's seat sees it, with the virtual pointer's calls
    (headless_sway.Pointer). xdotool returns once the X server has the request; weston and
    the program read it after that, hence the short pauses."""

    def __init__(self, weston):
        self.weston = weston
        self.at = (0, 0)  # where Weston() leaves it

    def send(self, what):
        self.weston.xdo({"down": "mousedown", "up": "mouseup"}[what], "1")
        time.sleep(0.05)

    def to(self, x, y):
        self.weston.xdo("mousemove", str(x), str(y))
        self.at = (x, y)
        time.sleep(0.05)

    def by(self, dx, dy):
        self.weston.xdo("mousemove_relative", "--", str(dx), str(dy))
        self.at = (self.at[0] + dx, self.at[1] + dy)
        time.sleep(0.05)

    def click(self, x, y):
        self.to(x, y)
        self.send("down")
        self.send("up")

    def stop(self):
        pass


class Keyboard:
    """The X server's keyboard (the US layout, as weston.ini tells weston)."""

    def __init__(self, weston):
        self.weston = weston

    def keys(self, *names):
        for n in names:
            self.weston.xdo("key", n)
            time.sleep(0.05)

    def stop(self):
        pass
