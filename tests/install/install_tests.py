#!/usr/bin/python3
"""The installed presenter, as a user gets it (CTest runs the X scenarios under xvfb-run).

    install_tests.py SCENARIO BUILD_DIR SOURCE_DIR RUNNER

destdir   cmake --install into a DESTDIR: the installed tree, its menu entry and metadata, and
          the launcher started from another working directory (window, theme, a picture)
deb       the .deb of dpkg-buildpackage (test debian.package) unpacked with dpkg -x: its
          dependencies, then the same start
tgz       cpack's .tar.gz from two build folders with SOURCE_DATE_EPOCH set: the same bytes,
          and the tree unpacked from it as above (without a display)
fonts     with fontconfig pointed at an empty font folder the window draws the same text
release   build/release copied elsewhere still holds everything the program needs
"""
import array
import glob
import hashlib
import math
import os
import shutil
import subprocess
import sys
import tarfile
import tempfile
import time

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from x_support import Failure, check, wait_until  # noqa: E402



SCENARIO, BUILD, SOURCE, RUNNER = sys.argv[1:5]
TMP = tempfile.mkdtemp(prefix="install-tests-")
TITLE = "[KRYLA Artpack #2]"
PREVIEW = (157, 200, 466, 273)  # client rectangle of the preview box
LIST = (640, 116, 133, 88)      # client rectangle of the list box
GFX_BUTTON = (660, 338)


def run(*args, **kw):
    return subprocess.run(list(map(str, args)), capture_output=True, text=True, **kw)


def crop(img, rect):
    x, y, w, h = rect
    return img[y:y + h, x:x + w]


# --- the installed tree -----------------------------------------------------------------------
def install_into(root):
    env = dict(os.environ, DESTDIR=root)
    r = run("cmake", "--install", BUILD, "--prefix", "/usr", env=env)
    check(r.returncode == 0, f"cmake --install failed: {r.stderr}")
    return root + "/usr"


def check_tree(usr):
    """Everything in its place, no link leaving the tree, the menu entry and metadata valid."""
    expected = ["games/kryla-artpack", "lib/games/kryla-artpack/kryla-artpack",
                "lib/games/kryla-artpack/Artpack/Music/zq_main.xm",
                "share/games/kryla-artpack/Artpack/GFX", "share/man/man6/kryla-artpack.6.gz",
                "share/doc/kryla-artpack/copyright", "share/doc/kryla-artpack/README",
                "share/doc/kryla-artpack/changelog.gz", "share/doc/kryla-artpack/BEHAVIOUR.md.gz"]
    expected += [f"share/icons/hicolor/{s}x{s}/apps/kryla-artpack.png" for s in (16, 32, 48, 64, 128, 256)]
    for rel in expected:
        check(os.path.exists(os.path.join(usr, rel)), f"{rel} is not installed")
    for s in (16, 32, 48, 64, 128, 256):
        size = Image.open(f"{usr}/share/icons/hicolor/{s}x{s}/apps/kryla-artpack.png").size
        check(size == (s, s), f"the {s} px icon is {size}")
    for dirpath, dirs, files in os.walk(usr):
        for name in dirs + files:
            path = os.path.join(dirpath, name)
            if os.path.islink(path):
                target = os.readlink(path)
                check(not os.path.isabs(target), f"{path} links to the absolute path {target}")
                check(os.path.exists(path), f"{path} is a dangling link")
    desktops = glob.glob(f"{usr}/share/applications/*.desktop")
    metainfos = glob.glob(f"{usr}/share/metainfo/*.metainfo.xml")
    check(len(desktops) == 1 and len(metainfos) == 1, f"menu entry {desktops}, metadata {metainfos}")
    r = run("desktop-file-validate", desktops[0])
    check(r.returncode == 0 and not r.stdout.strip(), f"desktop-file-validate: {r.stdout}{r.stderr}")
    r = run("appstreamcli", "validate", "--pedantic", "--no-net", metainfos[0])
    check(r.returncode == 0, f"appstreamcli validate --pedantic: {r.stdout}{r.stderr}")
    entry = dict(line.split("=", 1) for line in open(desktops[0]) if "=" in line)
    check(os.path.exists(f"{usr}/games/{entry['Exec'].split()[0]}"), f"Exec={entry['Exec']} is not installed")
    check(os.path.exists(f"{usr}/share/icons/hicolor/48x48/apps/{entry['Icon'].strip()}.png"),
          f"Icon={entry['Icon']} has no 48 px file")
    return entry["StartupWMClass"].strip()


def check_answers(launcher):
    """--help and --version answer and exit 0, from any folder, without a display."""
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    version = run(launcher, "--version", cwd="/", env=env)
    check(version.returncode == 0 and version.stdout.startswith("kryla-artpack "),
          f"--version: {version.returncode} {version.stdout!r} {version.stderr!r}")
    cmake_version = open(os.path.join(SOURCE, "CMakeLists.txt")).read().split("VERSION ")[2].split()[0]
    check(version.stdout.split()[1] == cmake_version, f"--version says {version.stdout.strip()}")
    usage = run(launcher, "--help", cwd="/", env=env)
    check(usage.returncode == 0 and "Usage: kryla-artpack" in usage.stdout and "Artpack" in usage.stdout,
          f"--help: {usage.returncode} {usage.stdout!r}")


# --- the program on the X server --------------------------------------------------------------
def screenshot():
    path = os.path.join(TMP, "root.png")
    r = run("import", "-window", "root", path)
    check(r.returncode == 0, f"import: {r.stderr}")
    return np.asarray(Image.open(path).convert("RGB")).astype(np.int32)


class Presenter:
    """The program started as a user would, with SDL's disk audio driver as the sound card."""

    def __init__(self, command, cwd, env_extra=None):
        self.raw = os.path.join(TMP, f"audio-{time.monotonic_ns()}.raw")
        env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=self.raw)
        env.update(env_extra or {})
        self.stderr = open(os.path.join(TMP, "stderr.txt"), "w+")
        self.p = subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=self.stderr)
        self.window = wait_until(self._main_window, "the main window", timeout=15.0)

    def _main_window(self):
        check(self.p.poll() is None, f"the program ended with status {self.p.returncode}")
        pattern = "^" + TITLE.replace("[", r"\[").replace("]", r"\]") + "$"
        for w in run("xdotool", "search", "--onlyvisible", "--name", pattern).stdout.split():
            geo = dict(line.split("=") for line in run("xdotool", "getwindowgeometry", "--shell", w).stdout.split())
            if (int(geo["WIDTH"]), int(geo["HEIGHT"])) == (800, 599):
                self.origin = (int(geo["X"]), int(geo["Y"]))
                return w
        return None

    def wm_class(self):
        return run("xprop", "-id", self.window, "WM_CLASS").stdout

    def client(self, shot):
        x, y = self.origin
        return shot[y:y + 599, x:x + 800]

    def click(self, point):
        x, y = self.origin
        run("xdotool", "mousemove", "--sync", x + point[0], y + point[1])
        run("xdotool", "click", 1)

    def audio_rms(self):
        data = array.array("f")
        with open(self.raw, "rb") as f:
            raw = f.read()
        data.frombytes(raw[:len(raw) // 4 * 4])
        if not data:
            return 0.0, 0
        return math.sqrt(sum(v * v for v in data) / len(data)), len(data)

    def stop(self):
        if self.p.poll() is None:
            self.p.terminate()
        try:
            self.p.wait(10)
        except subprocess.TimeoutExpired:
            self.p.kill()
        self.stderr.seek(0)
        return self.stderr.read()


def headless_preview_after_gfx(program_folder):
    """The preview after the GFX button, drawn by the scripted runner from the same folder."""
    shot = os.path.join(TMP, "headless.png")
    script = f"advance 500\nclick {GFX_BUTTON[0]} {GFX_BUTTON[1]}\nadvance 500\nscreenshot main {shot}\nquit\n"
    r = run(RUNNER, "--program-folder", program_folder, "--workdir", program_folder, input=script,
            env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    check(r.returncode == 0, f"runner: {r.stderr}")
    return crop(np.asarray(Image.open(shot).convert("RGB")).astype(np.int32), PREVIEW)


def check_start(launcher, program_folder, wm_class):
    """Started from another folder, with an argument it ignores: the window shows, the theme
    plays, a picture loads."""
    app = Presenter([launcher, "--no-such-option"], cwd=TMP)
    try:
        check(f'"{wm_class}"' in app.wm_class(), f"WM_CLASS {app.wm_class().strip()} is not {wm_class}")
        time.sleep(2.0)
        rms, samples = app.audio_rms()
        check(samples > 44100, f"only {samples} samples reached the sound device")
        check(rms > 0.005, f"the theme is silent (rms {rms:.4f})")
        app.click(GFX_BUTTON)
        expected = headless_preview_after_gfx(program_folder)
        check(expected.std() > 10, "the runner's preview holds no picture")

        def preview_matches():
            got = crop(app.client(screenshot()), PREVIEW)
            diff = float(np.abs(got - expected).mean())
            return [diff] if diff < 2.0 else None
        wait_until(preview_matches, "the first picture in the preview", timeout=15.0)
    finally:
        err = app.stop()
    check("no Artpack folder" not in err, f"the launcher did not start it in its folder: {err}")
    print(f"  window {app.origin}, WM_CLASS {wm_class}, theme rms {rms:.3f}, a picture loaded")


def check_missing_folder_note(program):
    """Started directly from a folder without Artpack: one line on stderr says so."""
    app = Presenter([program], cwd=TMP)
    err = app.stop()
    lines = [l for l in err.splitlines() if "Artpack" in l]
    check(len(lines) == 1 and TMP in lines[0], f"stderr from a folder without Artpack: {err!r}")


# --- scenarios --------------------------------------------------------------------------------
def scenario_destdir():
    usr = install_into(os.path.join(TMP, "root"))
    wm_class = check_tree(usr)
    check_answers(f"{usr}/games/kryla-artpack")
    check_start(f"{usr}/games/kryla-artpack", f"{usr}/lib/games/kryla-artpack", wm_class)
    check_missing_folder_note(f"{usr}/lib/games/kryla-artpack/kryla-artpack")


def scenario_deb():
    # Built (twice, compared and linted) by the test debian.package, which leaves it here.
    folder = os.environ.get("ARTPACK_DEB_DIR", "")
    debs = [d for d in glob.glob(f"{folder}/kryla-artpack_*.deb")]
    check(len(debs) == 1, f"no single kryla-artpack .deb in {folder!r}: {debs}")
    depends = run("dpkg-deb", "-f", debs[0], "Depends").stdout
    for lib in ("libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libopenmpt0", "libmpg123-0"):
        check(lib in depends, f"Depends lacks {lib}: {depends}")
    check("fontconfig" not in depends, f"the package depends on fontconfig: {depends}")
    root = os.path.join(TMP, "deb")
    r = run("dpkg", "-x", debs[0], root)
    check(r.returncode == 0, f"dpkg -x: {r.stderr}")
    usr = root + "/usr"
    wm_class = check_tree(usr)
    check_answers(f"{usr}/games/kryla-artpack")
    check_start(f"{usr}/games/kryla-artpack", f"{usr}/lib/games/kryla-artpack", wm_class)


HIDE_FONTS = 'mount --bind "$0" /usr/share/fonts && exec "$@"'


def without_system_fonts(command, empty):
    """The command with /usr/share/fonts hidden behind an empty folder, where a private mount
    namespace is allowed here; else the command as it is."""
    probe = run("unshare", "-rm", "sh", "-c", HIDE_FONTS, empty, "ls", "/usr/share/fonts")
    if probe.returncode != 0 or probe.stdout.strip():
        print("  (no private mount namespace here: fontconfig alone is pointed at no fonts)")
        return command
    return ["unshare", "-rm", "sh", "-c", HIDE_FONTS, empty] + command


def scenario_fonts():
    program = os.path.join(BUILD, "release", "kryla-artpack")
    empty = os.path.join(TMP, "no-fonts")
    os.makedirs(empty)
    conf = os.path.join(TMP, "fonts.conf")
    with open(conf, "w") as f:
        f.write(f'<?xml version="1.0"?>\n<fontconfig><dir>{empty}</dir>'
                f'<cachedir>{TMP}/fc-cache</cachedir></fontconfig>\n')
    if shutil.which("fc-list"):
        seen = run("fc-list", env=dict(os.environ, FONTCONFIG_FILE=conf)).stdout.strip()
        check(seen == "", f"fontconfig still finds fonts: {seen[:200]}")
    lists = []
    runs = (([program], {}),
            (without_system_fonts([program], empty), {"FONTCONFIG_FILE": conf}))
    for command, env in runs:
        app = Presenter(command, cwd=os.path.dirname(program), env_extra=env)
        try:
            time.sleep(1.0)
            lists.append(crop(app.client(screenshot()), LIST))
        finally:
            err = app.stop()
        check(app.p.returncode in (0, -15), f"the program failed: {err}")
    normal, without = lists
    silver = (np.abs(normal - np.array([0xC0, 0xC0, 0xC0])).sum(axis=2) < 30).sum()
    check(silver > 40, f"the list's first entry shows no text ({silver} silver pixels)")
    diff = int((np.abs(normal - without).sum(axis=2) > 0).sum())
    check(diff == 0, f"without fonts on the machine the list's text differs in {diff} pixels")
    print(f"  the list's text: {silver} silver pixels, identical without fonts")


def scenario_release():
    moved = os.path.join(TMP, "moved", "release")
    shutil.copytree(os.path.join(BUILD, "release"), moved, symlinks=True)
    for dirpath, dirs, files in os.walk(moved):
        for name in dirs + files:
            path = os.path.join(dirpath, name)
            check(not os.path.islink(path) or not os.path.isabs(os.readlink(path)),
                  f"{path} is an absolute link")
    check(os.path.isfile(os.path.join(moved, "Artpack", "Music", "zq_main.xm")), "the theme did not move along")
    r = run(RUNNER, "--program-folder", moved, "--workdir", moved, input="advance 200\nstate\nquit\n",
            env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    check(r.returncode == 0 and '"AudioReady":true' in r.stdout.replace(" ", ""),
          f"the moved folder does not start the theme: {r.stdout[:300]} {r.stderr}")
    check_answers(os.path.join(moved, "kryla-artpack"))


def scenario_tgz():
    epoch = run("dpkg-parsechangelog", "-l", os.path.join(SOURCE, "debian", "changelog"),
                "-S", "Timestamp").stdout.strip()
    check(epoch.isdigit(), f"no time stamp in debian/changelog: {epoch!r}")
    env = dict(os.environ, SOURCE_DATE_EPOCH=epoch)
    archives = []
    for folder in ("one/build", "second/another-build"):
        build = os.path.join(TMP, folder)
        r = run("cmake", "-S", SOURCE, "-B", build, "-DBUILD_TESTING=OFF", env=env)
        check(r.returncode == 0, f"cmake: {r.stdout}{r.stderr}")
        r = run("cmake", "--build", build, f"-j{os.cpu_count() or 2}", env=env)
        check(r.returncode == 0, f"cmake --build: {r.stdout[-3000:]}{r.stderr}")
        r = run("cpack", "-G", "TGZ", "-B", os.path.join(build, "pkg"), cwd=build, env=env)
        check(r.returncode == 0, f"cpack: {r.stdout}{r.stderr}")
        found = glob.glob(os.path.join(build, "pkg", "*.tar.gz"))
        check(len(found) == 1, f"cpack made {found}")
        archives.append(found[0])
    hashes = [hashlib.sha256(open(a, "rb").read()).hexdigest() for a in archives]
    print(f"  {os.path.basename(archives[0])}: {hashes[0]}" + ("" if hashes[0] == hashes[1] else f" / {hashes[1]}"))
    check(hashes[0] == hashes[1], "the two build folders give different archives")
    with tarfile.open(archives[0]) as tar:
        stamps = {m.mtime for m in tar.getmembers()}
        check(stamps == {int(epoch)}, f"entries are stamped {sorted(stamps)[:5]}, not {epoch}")
        tar.extractall(os.path.join(TMP, "tgz"))
    usr = glob.glob(os.path.join(TMP, "tgz", "kryla-artpack-*"))[0]
    check_tree(usr)
    check_answers(f"{usr}/games/kryla-artpack")


SCENARIOS = {"destdir": scenario_destdir, "deb": scenario_deb, "fonts": scenario_fonts,
             "release": scenario_release, "tgz": scenario_tgz}

if __name__ == "__main__":
    started = time.monotonic()
    try:
        SCENARIOS[SCENARIO]()
    except Failure as e:
        print(f"FAIL {SCENARIO}: {e}")
        sys.exit(1)
    finally:
        shutil.rmtree(TMP, ignore_errors=True)
    print(f"PASS {SCENARIO} ({time.monotonic() - started:.1f} s)")
