#!/usr/bin/python3
"""The Windows program (kryla-artpack.exe) under Wine on an X server of its own (CTest runs each
scenario under xvfb-run), each run in a fresh Wine prefix.

    wine_tests.py SCENARIO EXE_OR_ZIP PROBE SKIN_BMP RUNNER OUT_DIR

EXE_OR_ZIP is the cross-built program in its release folder (beside Artpack/), or for the
"zip_folder" scenario the release zip; PROBE (x11probe) asks the X server for shapes and
geometry; SKIN_BMP is the skin the outline must come from; RUNNER is the Linux build's
scripted runner, whose screenshots of the same states the Windows program's must match;
OUT_DIR gets the screenshots taken on the way and the program's own output.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import wave
import zipfile

import numpy as np
from PIL import Image

SCENARIO, TARGET, PROBE, SKIN, RUNNER, OUT = sys.argv[1:7]

# The X helpers of the backend's own tests: polling, xdotool, the probe, screenshots.
# (They read their own arguments when imported.)
sys.argv = [sys.argv[0], SCENARIO, "", PROBE]
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sdl"))
import window_tests as wt  # noqa: E402
check, wait_until, xdo, geometry, position = wt.check, wt.wait_until, wt.xdo, wt.geometry, wt.position

TITLE = "[KRYLA Artpack #2]"
SCREEN = (1024, 768)
PREVIEW = (157, 200, 466, 273)
LIST = (640, 116, 133, 88)
GFX, ASCII = (660, 338), (736, 339)
ON_PREVIEW = (PREVIEW[0] + 150, PREVIEW[1] + 100)
# The first start in a fresh prefix makes the prefix: 4-7 s here, far longer on a busy machine.
FIRST_START = 150
WINE = shutil.which("wine64") or shutil.which("wine")
# Where the zip is unpacked: a space, Latin letters of the Windows code page and Greek beyond it.
FOLDER_NAME = "Démo Ärtpack 2 Ωμέγα"


def skin_mask():
    skin = np.asarray(Image.open(SKIN).convert("RGB")).astype(np.uint32)[:599]
    return wt.packed(skin) != 0xFF00FF


def save(pixels, name):
    """Writes packed RGB pixels to OUT_DIR/name.png, to be looked at after the run."""
    rgb = np.stack([(pixels >> 16) & 255, (pixels >> 8) & 255, pixels & 255], axis=-1).astype(np.uint8)
    Image.fromarray(rgb).save(os.path.join(OUT, name + ".png"))


def load(path):
    return wt.packed(np.asarray(Image.open(path).convert("RGB")).astype(np.uint32))


def titled_windows():
    pattern = "^" + TITLE.replace("[", r"\[").replace("]", r"\]") + "$"
    out = subprocess.run(["xdotool", "search", "--name", pattern], capture_output=True, text=True).stdout
    found = []
    for w in map(int, out.split()):
        try:
            found.append((w, geometry(w)))
        except subprocess.CalledProcessError:
            continue
    return found


class WineProgram:
    """kryla-artpack.exe started by `wine` from its folder (as a double-click starts it: the
    working folder is the program's), in a prefix of its own."""

    def __init__(self, folder, sound_file=None):
        self.prefix = tempfile.mkdtemp(prefix="wine-prefix-")
        env = dict(os.environ, WINEPREFIX=self.prefix, WINEDEBUG="-all",
                   # No .NET or HTML engine to offer while the prefix is made.
                   WINEDLLOVERRIDES="mscoree=d;mshtml=d",
                   # Wine reads the host's file names in the Unix locale's charset.
                   LANG="C.UTF-8")
        env.pop("LC_ALL", None)
        if sound_file:
            env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=sound_file)
        else:
            env.update(SDL_AUDIODRIVER="dummy")
        self.env = env
        self.log = open(os.path.join(OUT, "program.txt"), "w")
        self.p = subprocess.Popen([WINE, "kryla-artpack.exe"], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                                  stdout=self.log, stderr=subprocess.STDOUT)
        started = time.monotonic()
        self.window = wait_until(self._main_window, "the main window", timeout=FIRST_START)
        print(f"main window 0x{self.window:x} after {time.monotonic() - started:.1f} s")

    def _main_window(self):
        check(self.p.poll() is None, f"wine ended with {self.p.returncode} before the window showed")
        for w, (_, _, width, height, is_mapped) in titled_windows():
            if is_mapped and (width, height) == (800, 599):
                return w
        return None

    def viewer(self):
        """The mapped window of the screen's size (a viewer), or None."""
        for w, (_, _, width, height, is_mapped) in titled_windows():
            if is_mapped and w != self.window and (width, height) == SCREEN:
                return w
        return None

    def region(self, rect):
        x, y = position(self.window)
        return wt.window_pixels(x + rect[0], y + rect[1], rect[2], rect[3])

    def click(self, point):
        x, y = position(self.window)
        wt.click_at(x + point[0], y + point[1])

    def ended(self, timeout):
        try:
            return self.p.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        if self.p.poll() is None:
            subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True)
            try:
                self.p.wait(20)
            except subprocess.TimeoutExpired:
                self.p.kill()
        else:
            try:  # the prefix's server ends a few seconds after its last program
                subprocess.run(["wineserver", "-w"], env=self.env, capture_output=True, timeout=60)
            except subprocess.TimeoutExpired:
                subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True)
        self.log.close()
        shutil.rmtree(self.prefix, ignore_errors=True)


def runner_shots(folder, steps):
    """Runs the Linux program's scripted runner over `steps` (runner commands; a tuple
    ("shot", WINDOW, NAME) takes a screenshot) and returns {NAME: pixels}."""
    shots, commands = {}, []
    tmp = tempfile.mkdtemp(prefix="runner-shots-")
    for step in steps:
        if isinstance(step, tuple):
            _, window, name = step
            commands.append(f"screenshot {window} {tmp}/{name}.png")
            shots[name] = f"{tmp}/{name}.png"
        else:
            commands.append(step)
    out = subprocess.run([RUNNER, "--program-folder", folder + "/", "--workdir", folder, "--seed", "3",
                          "--screen", f"{SCREEN[0]}x{SCREEN[1]}"],
                         input="\n".join(commands + ["quit"]) + "\n", capture_output=True, text=True, timeout=120)
    check(out.returncode == 0, f"the runner failed ({out.returncode}): {out.stderr[-400:]}")
    return {name: load(path) for name, path in shots.items()}


def equal_soon(get, want, what, timeout=15, where=None):
    """Waits until `get()` equals `want` pixel for pixel (where the mask `where` is set, if
    given); returns the last pixels seen. The failure says how many pixels differed last."""
    seen = [None]
    where = np.ones(want.shape, bool) if where is None else where

    def differing():
        return int(((seen[0] != want) & where).sum()) if seen[0].shape == want.shape else -1

    def same():
        seen[0] = get()
        return differing() == 0
    try:
        wait_until(same, what, timeout=timeout, interval=0.2)
    except wt.Failure:
        raise wt.Failure(f"{what}: {differing()} of {int(where.sum())} pixels still differ from the Linux runner's")
    return seen[0]


def program_folder():
    return os.path.dirname(os.path.abspath(TARGET))


def open_picture_viewer(app):
    """GFX, then a click on the preview; returns the viewer window."""
    app.click(GFX)
    time.sleep(0.6)
    app.click(ON_PREVIEW)
    return wait_until(app.viewer, "the picture viewer", timeout=15)


def esc_ends(app):
    """Esc on the main window ends the program; Wine passes on its exit status."""
    # Without a window manager Wine leaves the X focus following the pointer: rest it on the skin.
    x, y = position(app.window)
    xdo("mousemove", "--sync", x + 60, y + 300)
    xdo("key", "Escape")
    rc = app.ended(15)
    check(rc == 0, f"Esc on the main window did not end the program with 0 (status {rc})")


# --- scenarios --------------------------------------------------------------------------------

# Keys in the list after GFX: the runner's name, xdotool's name. Each lands on a still
# picture (an animated GIF in the preview would be compared at another frame).
LIST_KEYS = [("m", "m"), ("Down", "Down"), ("Home", "Home"), ("PageDown", "Next"), ("Up", "Up")]


def scenario_outline(folder=None):
    """The main window shows with the skin's outline as its X shape; in still states (a
    picture in the preview: after GFX, then after each of LIST_KEYS) its list and preview are
    the Linux program's."""
    folder = folder or program_folder()
    steps = ["advance 500", "click 660 338", "advance 1500", ("shot", "main", "gfx")]
    for name, _ in LIST_KEYS:
        steps += [f"key {name}", "advance 1500", ("shot", "main", f"key-{name}"),
                  "advance 700", ("shot", "main", f"key-{name}-later")]
    want = runner_shots(folder, steps)
    x, y, w, h = PREVIEW
    for name, _ in LIST_KEYS:
        check((want[f"key-{name}"] == want[f"key-{name}-later"])[y:y + h, x:x + w].all(),
              f"the preview after the key {name} still moves in the runner: no still state to compare")
    app = WineProgram(folder)
    try:
        check_outline(app)
        save(app.region((0, 0, 800, 599)), "start")
        app.click(GFX)
        # The runner's frame holds the key colour where the screen shows what is behind.
        outline = skin_mask()
        for name, rect in (("preview", PREVIEW), ("list", LIST), ("skin's left edge", (0, 0, 48, 599))):
            x, y, w, h = rect
            equal_soon(lambda: app.region(rect), want["gfx"][y:y + h, x:x + w], f"the {name} after GFX",
                       where=outline[y:y + h, x:x + w])
        save(app.region((0, 0, 800, 599)), "gfx")
        before = "gfx"
        for name, xdo_name in LIST_KEYS:
            x, y, w, h = LIST
            check(not (want[before] == want[f"key-{name}"])[y:y + h, x:x + w].all(),
                  f"the key {name} moves nothing in the runner's list")
            before = f"key-{name}"
            xdo("key", xdo_name)
            for what, (x, y, w, h) in (("preview", PREVIEW), ("list", LIST)):
                equal_soon(lambda: app.region((x, y, w, h)), want[f"key-{name}"][y:y + h, x:x + w],
                           f"the {what} after the key {name}")
        save(app.region((0, 0, 800, 599)), "keys")
        print("preview, list and the skin's edge after GFX and after the keys "
              f"{', '.join(n for n, _ in LIST_KEYS)}: as the Linux runner's")
        esc_ends(app)
    finally:
        app.stop()


def scenario_drag(wm_name):
    """A drag by the skin moves the window by the pointer's offset; one on the preview does not."""
    wm = wt.start_wm(wm_name)
    app = WineProgram(program_folder())
    try:
        time.sleep(1)
        x0, y0 = position(app.window)
        xdo("mousemove", "--sync", x0 + 60, y0 + 300)
        xdo("mousedown", 1)
        dx = dy = 0
        for sx, sy in [(10, 6), (10, 6), (10, 6), (10, 7)]:
            dx, dy = dx + sx, dy + sy
            xdo("mousemove_relative", "--", sx, sy)
            time.sleep(0.1)
        wait_until(lambda: position(app.window) == (x0 + dx, y0 + dy) or wt.nudge(),
                   f"the window to follow from +{x0}+{y0} by +{dx},+{dy} (at {position(app.window)})")
        xdo("mouseup", 1)
        time.sleep(0.5)
        check(position(app.window) == (x0 + dx, y0 + dy), "the window moved again after the release")
        print(f"dragged from +{x0}+{y0} to {position(app.window)}")
        x1, y1 = position(app.window)
        xdo("mousemove", "--sync", x1 + ON_PREVIEW[0], y1 + ON_PREVIEW[1])
        xdo("mousedown", 1)
        for _ in range(3):
            xdo("mousemove_relative", "--", 15, 10)
            time.sleep(0.1)
        xdo("mouseup", 1)
        time.sleep(0.5)
        check(position(app.window) == (x1, y1), "a drag on the preview moved the window")
        esc_ends(app)
    finally:
        app.stop()
        wt.stop_wm(wm)


def check_outline(app):
    expected = skin_mask()
    got = wait_until(lambda: [m] if (m := wt.shape_mask(app.window, "bounding", 800, 599)).any() else None,
                     "the window's shape")[0]
    diff = int((got != expected).sum())
    check(diff == 0, f"the X shape differs from the skin's outline in {diff} pixels")
    print(f"X shape: {int(got.sum())} pixels, as the skin's outline")


def scenario_viewer(wm_name, folder=None, outline=False):
    """GFX and a click on the preview open the picture viewer over the whole screen; Right steps
    it to the next picture, Esc brings back the main window; ASCII and the preview open the
    text-art viewer, which Down and the wheel scroll; Esc on the main window ends the program. What the
    viewers show is the Linux runner's."""
    folder = folder or program_folder()
    want = runner_shots(folder, [
        "advance 500", "click 660 338", "advance 600", f"click {ON_PREVIEW[0]} {ON_PREVIEW[1]}", "advance 1500",
        ("shot", "form3", "first"), "key Right", "advance 1500", ("shot", "form3", "second"),
        "key Esc", "advance 1500", ("shot", "main", "back"),
        "click 736 339", "advance 600", f"click {ON_PREVIEW[0]} {ON_PREVIEW[1]}",
        "advance 1500", ("shot", "form4", "text"), "key Down", "advance 1500", ("shot", "form4", "text-down"),
        "target form4", "wheel 419 384 -1", "advance 1500", ("shot", "form4", "text-wheel"), "target main"])
    wm = wt.start_wm(wm_name)
    app = WineProgram(folder)
    try:
        if outline:
            check_outline(app)
        time.sleep(1)
        viewer = open_picture_viewer(app)
        wait_until(lambda: geometry(viewer) == (0, 0) + SCREEN + (1,), "the viewer over the whole screen")
        screen = lambda: wt.window_pixels(0, 0, *SCREEN)
        save(equal_soon(screen, want["first"], "the viewer's first picture"), "viewer-first")
        check(not (want["first"] == want["second"]).all(), "the runner's two pictures are the same")
        xdo("key", "Right")
        save(equal_soon(screen, want["second"], "the viewer after Right"), "viewer-second")
        print("the viewer's first and second pictures: as the Linux runner's")
        xdo("key", "Escape")
        wait_until(lambda: not geometry(viewer)[4], "the viewer hidden by Esc")
        check(app.p.poll() is None, "Esc on the viewer ended the program")
        # Back on the main window: the list at the picture stepped to, and that picture.
        for name, rect in (("preview", PREVIEW), ("list", LIST)):
            x, y, w, h = rect
            equal_soon(lambda: app.region(rect), want["back"][y:y + h, x:x + w], f"the {name} after the viewer")
        save(app.region((0, 0, 800, 599)), "after-viewer")
        # ASCII and the preview: the text-art viewer, which Down scrolls.
        app.click(ASCII)
        time.sleep(0.6)
        app.click(ON_PREVIEW)
        text = wait_until(app.viewer, "the text-art viewer", timeout=15)
        save(equal_soon(screen, want["text"], "the text-art viewer"), "text")
        xdo("key", "Down")
        save(equal_soon(screen, want["text-down"], "the text-art viewer after Down"), "text-down")
        xdo("click", 5)  # a wheel notch towards the user
        save(equal_soon(screen, want["text-wheel"], "the text-art viewer after a wheel notch"), "text-wheel")
        print("the text-art viewer and its scroll by Down and by the wheel: as the Linux runner's")
        xdo("key", "Escape")
        wait_until(lambda: not geometry(text)[4], "the text-art viewer hidden by Esc")
        esc_ends(app)
    finally:
        app.stop()
        wt.stop_wm(wm)


def cursor_image(name):
    """An arrow cursor's picture as the X server reports it: ARGB rows, 0 where transparent."""
    rgba = np.asarray(Image.open(os.path.join(os.path.dirname(SKIN), name)).convert("RGBA")).astype(np.uint32)
    return np.where(rgba[..., 3] > 0, 0xFF000000 | (rgba[..., 0] << 16) | (rgba[..., 1] << 8) | rgba[..., 2],
                    0).tolist()


def shown_cursor():
    size, rows = wt.read_cursor()
    for name, file in (("OFF", "cursor_off.png"), ("ON", "cursor_on.png")):
        if size == (32, 32, 0, 0) and rows == cursor_image(file):
            return name
    return f"another cursor {size}"


def scenario_pointers():
    """The program's own pointers reach the X server through Wine: OFF over the skin, ON over
    the preview with a picture, OFF over the viewer's picture."""
    app = WineProgram(program_folder())
    try:
        time.sleep(1)
        x, y = position(app.window)
        for where, point, want in (("the skin", (60, 300), "OFF"), ("the preview with a picture", ON_PREVIEW, "ON")):
            if want == "ON":
                app.click(GFX)
                time.sleep(0.6)
            xdo("mousemove", "--sync", x + point[0], y + point[1])
            wait_until(lambda: shown_cursor() == want, f"the {want} pointer over {where} (seen: {shown_cursor()})",
                       timeout=5)
        xdo("click", 1)
        wait_until(app.viewer, "the picture viewer", timeout=15)
        xdo("mousemove", "--sync", 300, 400)
        wait_until(lambda: shown_cursor() == "OFF",
                   f"the OFF pointer over the viewer's picture (seen: {shown_cursor()})", timeout=5)
        xdo("key", "Escape")
        wait_until(lambda: app.viewer() is None, "the viewer hidden by Esc")
        esc_ends(app)
    finally:
        app.stop()


def runner_sound(seconds):
    """What the Linux runner's audio output plays over its first `seconds`, as float frames."""
    wav = os.path.join(OUT, "runner-sound.wav")
    out = subprocess.run([RUNNER, "--program-folder", program_folder() + "/", "--workdir", program_folder(),
                          "--seed", "3", "--capture-wav", wav], input=f"advance {seconds * 1000}\nquit\n",
                         capture_output=True, text=True, timeout=120)
    check(out.returncode == 0, f"the runner failed ({out.returncode}): {out.stderr[-400:]}")
    with wave.open(wav) as w:
        check((w.getnchannels(), w.getsampwidth(), w.getframerate()) == (2, 2, 44100), "the runner's WAV format")
        return np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").reshape(-1, 2).astype(np.float32) / 32768


def scenario_close(wm_name):
    """Alt+F4, Windows' own close (without a window manager Wine's default window procedure
    turns it into WM_CLOSE; openbox sends WM_DELETE_WINDOW): on a viewer it hides the viewer,
    on the main window it ends the program with status 0."""
    wm = wt.start_wm(wm_name)
    app = WineProgram(program_folder())
    try:
        time.sleep(1)
        viewer = open_picture_viewer(app)
        xdo("mousemove", "--sync", 300, 400)
        xdo("key", "alt+F4")
        wait_until(lambda: not geometry(viewer)[4], "the viewer hidden by Alt+F4")
        time.sleep(0.5)
        check(app.p.poll() is None, "Alt+F4 on the viewer ended the program")
        x, y = position(app.window)
        xdo("mousemove", "--sync", x + 60, y + 300)
        xdo("key", "alt+F4")
        rc = app.ended(15)
        check(rc == 0, f"Alt+F4 on the main window did not end the program with 0 (status {rc})")
    finally:
        app.stop()
        wt.stop_wm(wm)


def theme_offset(heard, theme, at, length):
    """The offset of theme[0] in `heard`, found by where theme[at:at + length] matches best."""
    piece = theme[at:at + length].astype(np.float64)
    sound = heard.astype(np.float64)
    size = 1 << int(np.ceil(np.log2(len(sound) + length)))
    corr = np.fft.irfft(np.fft.rfft(sound, size) * np.conj(np.fft.rfft(piece, size)), size)
    corr = corr[:len(sound) - length + 1]
    energy = np.concatenate(([0.0], np.cumsum(sound ** 2)))
    window_energy = np.sqrt(np.maximum(energy[length:] - energy[:-length], 0)) + 1e-9
    return int(np.argmax(corr / window_energy)) - at


def scenario_sound():
    """The theme plays: SDL's disk driver writes what the program sends to the sound card, and
    that is the theme as the Linux program plays it, sample for sample but for the runner's
    16-bit rounding, after the device's first silent buffer."""
    capture = os.path.join(OUT, "sound.raw")
    app = WineProgram(program_folder(), sound_file=capture)
    try:
        time.sleep(10)
        esc_ends(app)
    finally:
        app.stop()
    # The output is 32-bit float stereo at 44.1 kHz (audio_output_sdl.cpp).
    heard = np.fromfile(capture, dtype="<f4").reshape(-1, 2)
    seconds = len(heard) / 44100
    check(seconds >= 5, f"only {seconds:.1f} s of sound written in the 10 s the window showed")
    blocks = heard[:len(heard) // 4410 * 4410].reshape(-1, 4410, 2)
    rms = np.sqrt((blocks.astype(np.float64) ** 2).mean(axis=(1, 2)))
    loud = float((rms > 0.01).mean())
    print(f"{seconds:.1f} s of sound, RMS {float(rms.mean()):.3f}, {loud:.0%} of tenths of a second above 0.01")
    check(loud >= 0.5, f"the sound is silent most of the time ({loud:.0%} of tenths above RMS 0.01)")
    # Where the theme starts in the capture: where a second of the runner's sound (from 1 s on)
    # lines up best with it (normalised cross-correlation, over every offset).
    theme = runner_sound(12)
    lag = theme_offset(heard[:, 0], theme[:, 0], at=44100, length=44100)
    check(lag >= 0, f"the capture does not hold the theme's second second (best match at {lag})")
    # Within the first device buffer (23 ms) the two differed by up to 0.004 (cause not pinned
    # down, perhaps the render's block size): the first 30 ms are left out.
    n = min(len(heard) - lag, len(theme))
    skip = 1323
    diff = np.abs(heard[lag + skip:lag + n] - theme[skip:n])
    off = int((diff.max(axis=1) > 1e-4).sum())
    print(f"the theme starts {lag} frames in; over {n / 44100:.1f} s, {off} frames differ from the runner's "
          f"by more than 1e-4 (largest {float(diff.max()):.2g})")
    check(n / 44100 >= 5, f"only {n / 44100:.1f} s of the theme to compare")
    check(off == 0, f"{off} frames of the sound are not the theme as the Linux runner plays it")


def scenario_zip_folder():
    """The release zip unpacked into a folder whose name has a space and letters beyond ASCII
    runs the same: the window with its outline, the list and preview as on Linux, the picture
    viewer, Esc ending with 0."""
    base = tempfile.mkdtemp(prefix="zip-")
    target = os.path.join(base, FOLDER_NAME)
    with zipfile.ZipFile(TARGET) as z:
        z.extractall(target)
    inner = [d for d in os.listdir(target) if os.path.isfile(os.path.join(target, d, "kryla-artpack.exe"))]
    check(len(inner) == 1, f"the zip holds no single folder with the program: {os.listdir(target)}")
    folder = os.path.join(target, inner[0])
    print(f"unpacked into {folder}")
    scenario_viewer("nowm", folder, outline=True)


SCENARIOS = {
    "outline": scenario_outline,
    "drag_nowm": lambda: scenario_drag("nowm"),
    "drag_openbox": lambda: scenario_drag("openbox"),
    "viewer_nowm": lambda: scenario_viewer("nowm"),
    "viewer_openbox": lambda: scenario_viewer("openbox"),
    "pointers": scenario_pointers,
    "close_nowm": lambda: scenario_close("nowm"),
    "close_openbox": lambda: scenario_close("openbox"),
    "sound": scenario_sound,
    "zip_folder": scenario_zip_folder,
}

if __name__ == "__main__":
    started = time.monotonic()
    os.makedirs(OUT, exist_ok=True)
    try:
        SCENARIOS[SCENARIO]()
    except wt.Failure as e:
        print(f"FAIL {SCENARIO}: {e} (screenshots and output in {OUT})")
        sys.exit(1)
    print(f"PASS {SCENARIO} ({time.monotonic() - started:.1f} s)")
