#!/usr/bin/python3
"""The player's controls on the session bus, end to end (run under xvfb-run).

    mpris_test.py session_bus|no_bus PROGRAM RUNNER

session_bus: a private dbus-daemon; playerctl drives the real program and reads it back, the
titles are those the scripted runner's ticker shows after the same buttons, and gdbus monitor
must see a PropertiesChanged for every change. The daemon then goes away under the program,
which goes on and ends cleanly. no_bus: the session bus address points nowhere; the program
starts, runs and ends as ever and says nothing about it.
"""
import json
import os
import threading
import shutil
import signal
import subprocess
import sys
import tempfile
import time

MODE, PROGRAM, RUNNER = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
FOLDER = os.path.dirname(PROGRAM)
PLAYER = "kryla_artpack"
failures = []


def check(what, ok, detail=""):
    if not ok:
        failures.append(f"{what} {detail}")


def wait_for(what, probe, seconds=15):
    """Polls `probe` until it is true (the program runs in real time)."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = probe()
        if value:
            return value
        time.sleep(0.05)
    failures.append(f"never: {what}")
    return None


def start_program(env):
    return subprocess.Popen([PROGRAM], cwd=FOLDER, env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)


def end_program(proc):
    proc.send_signal(signal.SIGTERM)
    out, err = proc.communicate(timeout=20)
    check("the program ends with status 0", proc.returncode == 0, f"(got {proc.returncode})")
    return out + err


def says_nothing_of_the_bus(output):
    for word in ("bus", "mpris", "d-bus", "dbus", "sd_"):
        check(f"nothing said about '{word}'", word not in output.lower(), repr(output[-400:]))


def ticker_titles():
    """What the window's ticker shows after start-up, Next, then Previous (the runner)."""
    commands = ["advance 1500", "click 729 243", "state", "click 676 243", "state"]
    out = subprocess.run([RUNNER, "--program-folder", FOLDER, "--workdir", FOLDER],
                         input="\n".join(commands) + "\n", capture_output=True, text=True,
                         timeout=60, check=True)
    states = [json.loads(l) for l in out.stdout.splitlines() if l.startswith("{")]
    return [s["currentsong"].rstrip(" ") for s in states], states


def session_bus():
    for tool in ("dbus-daemon", "playerctl", "gdbus"):
        if not shutil.which(tool):
            print(f"{tool} not installed")
            sys.exit(77)
    runtime = tempfile.mkdtemp(prefix="mpris-xdg-")
    daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    address = daemon.stdout.readline().strip()
    env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address, XDG_RUNTIME_DIR=runtime)

    def ctl(*args):
        r = subprocess.run(["playerctl", "-p", PLAYER, *args], env=env, capture_output=True,
                           text=True, timeout=10)
        return r.stdout.strip()

    proc = start_program(env)
    wait_for("the player on the bus", lambda: PLAYER in subprocess.run(
        ["playerctl", "-l"], env=env, capture_output=True, text=True).stdout)
    monitor = subprocess.Popen(
        ["gdbus", "monitor", "--address", address, "--dest", "org.mpris.MediaPlayer2." + PLAYER,
         "--object-path", "/org/mpris/MediaPlayer2"],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
    lines = []  # the monitor's output, read by a thread of the test's
    threading.Thread(target=lambda: [lines.append(l) for l in monitor.stdout], daemon=True).start()

    def seen(fragment):
        """Waits for a PropertiesChanged line of the monitor's holding `fragment` (and takes it)."""
        def find():
            for n, l in enumerate(list(lines)):
                if "PropertiesChanged" in l and fragment in l:
                    del lines[n]
                    return True
            return False
        return wait_for(f"PropertiesChanged with {fragment}", find, seconds=10)

    # It says whose signals it watches once it has subscribed to them.
    wait_for("gdbus monitor ready", lambda: any("owned by" in l for l in lines))
    titles, states = ticker_titles()
    theme = ctl("metadata", "xesam:title")
    check("Playing at start", ctl("status") == "Playing", ctl("status"))
    check("the theme's URL", ctl("metadata", "xesam:url") ==
          "file://" + os.path.join(FOLDER, "Artpack/Music/zq_main.xm"), ctl("metadata", "xesam:url"))
    check("the theme has its module title", theme and theme != "zq_main.xm", repr(theme))
    check("volume 0.9 at start", ctl("volume").startswith("0.9"), ctl("volume"))
    check("identity", "KRYLA Artpack #2" in subprocess.run(
        ["gdbus", "call", "--address", address, "--dest", "org.mpris.MediaPlayer2." + PLAYER,
         "--object-path", "/org/mpris/MediaPlayer2", "--method",
         "org.freedesktop.DBus.Properties.Get", "org.mpris.MediaPlayer2", "Identity"],
        capture_output=True, text=True, env=env).stdout)

    ctl("play-pause")
    check("play-pause pauses: signal", seen("'PlaybackStatus': <'Paused'>"))
    check("play-pause pauses", ctl("status") == "Paused", ctl("status"))
    ctl("play-pause")
    check("play-pause plays again: signal", seen("'PlaybackStatus': <'Playing'>"))
    check("play-pause plays again", ctl("status") == "Playing", ctl("status"))

    ctl("next")
    check("next: Metadata signal", seen("'xesam:title': <'" + titles[0] + "'>"),
          f"(wanted {titles[0]!r})")
    check("next: the ticker's title", ctl("metadata", "xesam:title") == titles[0],
          f"{ctl('metadata', 'xesam:title')!r} vs {titles[0]!r}")
    check("next: its URL", ctl("metadata", "xesam:url").endswith(
        "/Artpack/Music/" + states[0]["MusicFiles"][states[0]["CurrentTrack"]]))
    ctl("previous")
    check("previous: Metadata signal", seen("'xesam:title': <'" + titles[1] + "'>"))
    check("previous: back to the theme", ctl("metadata", "xesam:title") == theme)

    ctl("stop")
    check("stop: signal", seen("'PlaybackStatus': <'Stopped'>"))
    check("stop", ctl("status") == "Stopped", ctl("status"))
    ctl("play")
    check("play after stop: signal", seen("'PlaybackStatus': <'Playing'>"))

    ctl("volume", "0.5")
    check("volume: signal", seen("'Volume': <0.5>"))
    check("volume read back", ctl("volume") == "0.500000", ctl("volume"))
    ctl("volume", "1.4")
    check("volume above full: the bar's end", seen("'Volume': <1.0>"))

    # The bus goes away: the program goes on without it and still ends cleanly.
    daemon.terminate()
    daemon.wait(timeout=10)
    monitor.terminate()
    time.sleep(0.5)
    check("the program outlives the bus", proc.poll() is None)
    says_nothing_of_the_bus(end_program(proc))
    shutil.rmtree(runtime, ignore_errors=True)


def no_bus():
    runtime = tempfile.mkdtemp(prefix="mpris-xdg-")  # no bus socket in it either
    env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(runtime, "none"),
               XDG_RUNTIME_DIR=runtime)
    proc = start_program(env)
    time.sleep(2)  # runs a while: a start-up that failed would have ended by now
    check("the program runs without a bus", proc.poll() is None)
    says_nothing_of_the_bus(end_program(proc))
    shutil.rmtree(runtime, ignore_errors=True)


{"session_bus": session_bus, "no_bus": no_bus}[MODE]()
for f in failures:
    print("FAIL", f)
sys.exit(1 if failures else 0)
