"""sway on its headless backend (pixman) and our virtual pointer client, for the Wayland window
tests and for bench/idle_cost.py --wayland. sway refuses to run as root: as root it runs as
nobody, in a runtime folder of its own."""
import glob
import json
import os
import shutil
import subprocess
import tempfile
import time

SCREEN = (1024, 768)
BACK = 0x20A040  # the outputs' background colour
SKIPPED = 77  # CTest's SKIP_RETURN_CODE


class Failure(Exception):
    pass


def check(cond, what):
    if not cond:
        raise Failure(what)


def packed(rgb):
    """An RGB picture's pixels as 0xRRGGBB."""
    rgb = rgb.astype("uint32")
    return (rgb[..., 0] << 16) | (rgb[..., 1] << 8) | rgb[..., 2]


def wait_until(probe, what, timeout=10.0):
    end = time.monotonic() + timeout
    while True:
        got = probe()
        if got:
            return got
        if time.monotonic() > end:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(0.05)


def stop_process(p):
    """Asks `p` to end and waits for it; kills it after 10 s."""
    if p.poll() is not None:
        return
    p.terminate()
    try:
        p.wait(10)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()


class Sway:
    """sway on its headless backend (pixman): `outputs` outputs of `screen` side by side, each
    with a plain background, and `config` lines after ours. Exits with SKIPPED when sway or
    grim is missing."""

    def __init__(self, outputs=1, screen=SCREEN, back=BACK, config=()):
        if not shutil.which("sway") or not shutil.which("grim"):
            print("sway or grim missing (scripts/setup.sh --test installs them)")
            raise SystemExit(SKIPPED)
        self.dir = tempfile.mkdtemp(prefix="artpack-sway-")
        lines = config
        config = os.path.join(self.dir, "config")
        with open(config, "w") as f:
            for n in range(outputs):
                f.write(f"output HEADLESS-{n + 1} resolution {screen[0]}x{screen[1]} position {n * screen[0]} 0 "
                        f"bg #{back:06X} solid_color\n")
            f.write("default_border none\n"
                    "focus_follows_mouse no\n")
            f.writelines(line + "\n" for line in lines)
        self.layout = (outputs * screen[0], screen[1])
        os.chmod(config, 0o644)
        cmd = ["sway", "-c", config]
        if os.getuid() == 0:
            os.chown(self.dir, 65534, 65534)
            cmd = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] + cmd
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.dir,
               "XDG_RUNTIME_DIR": self.dir, "WLR_BACKENDS": "headless", "WLR_RENDERER": "pixman",
               "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_HEADLESS_OUTPUTS": str(outputs)}
        self.log = open(os.path.join(self.dir, "sway.log"), "w")
        self.p = subprocess.Popen(cmd, env=env, stdout=self.log, stderr=subprocess.STDOUT)
        sockets = wait_until(lambda: [s for s in glob.glob(os.path.join(self.dir, "wayland-*"))
                                      if not s.endswith(".lock")], "sway's socket")
        self.ipc = wait_until(lambda: glob.glob(os.path.join(self.dir, "sway-ipc.*.sock")), "sway's IPC")[0]
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.dir, WAYLAND_DISPLAY=os.path.basename(sockets[0]),
                        SWAYSOCK=self.ipc)
        self.env.pop("DISPLAY", None)  # nothing to fall back to: the window is Wayland's or none
        self.env.pop("SDL_VIDEODRIVER", None)

    def tree(self):
        out = subprocess.run(["swaymsg", "-t", "get_tree"], env=self.env, capture_output=True,
                             text=True, check=True).stdout
        return json.loads(out)

    def windows(self, pid):
        """The shown windows of process pid: (name, rect as x, y, w, h, full screen, focused)."""
        found = []

        def walk(n, ws_visible):
            if n.get("type") == "workspace":
                ws_visible = n.get("visible", True)
            if n.get("pid") == pid and ws_visible and n.get("visible", True):
                r = n["rect"]
                found.append((n["name"], (r["x"], r["y"], r["width"], r["height"]),
                              n.get("fullscreen_mode", 0) != 0, n.get("focused", False)))
            for c in n.get("nodes", []) + n.get("floating_nodes", []):
                walk(c, ws_visible)
        walk(self.tree(), True)
        return found

    def command(self, text):
        subprocess.run(["swaymsg", text], env=self.env, check=True, stdout=subprocess.DEVNULL)

    def stop(self):
        stop_process(self.p)
        self.log.close()
        if os.environ.get("ARTPACK_KEEP_SHOTS"):
            print(f"kept {self.dir}")
        else:
            shutil.rmtree(self.dir, ignore_errors=True)


class Pointer:
    """Our virtual pointer client (tests/wayland/virtual_pointer.c): each command returns once
    the compositor has taken it."""

    def __init__(self, sway, exe):
        self.p = subprocess.Popen([exe, str(sway.layout[0]), str(sway.layout[1])], env=sway.env,
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        check(self.p.stdout.readline().strip() == "ready", "the virtual pointer did not start")
        self.at = None

    def send(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()
        check(self.p.stdout.readline().strip() == "ok", f"the virtual pointer failed at {line!r}")

    def to(self, x, y):
        self.send(f"to {x} {y}")
        self.at = (x, y)

    def by(self, dx, dy):
        self.send(f"by {dx} {dy}")
        self.at = (self.at[0] + dx, self.at[1] + dy)

    def click(self, x, y):
        self.to(x, y)
        self.send("down")
        time.sleep(0.05)
        self.send("up")

    def stop(self):
        self.p.stdin.close()
        self.p.wait(5)
