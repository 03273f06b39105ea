#!/usr/bin/python3
"""no_sound_test.py PROGRAM: starts the real program from its own folder with ALSA as the sound
driver and no device configured (an empty ALSA configuration, so a sound card on the machine
makes no difference), lets it run long enough for the output to try the device again several
times (after 0.25, 0.5, 1.5, 2.5 s ...), ends it with SIGTERM and expects on standard error
exactly one line, the program's own: "kryla-artpack: no sound device could be opened (...)".
Without ALSA's error handler set, ALSA adds a line at every try; with SDL's log left on, SDL
may add its own."""
import os
import signal
import subprocess
import sys
import tempfile
import time

PROGRAM = sys.argv[1]
RUN_SECONDS = 5.0


def window_shown(pid):
    out = subprocess.run(["xdotool", "search", "--pid", str(pid), "--onlyvisible", "--name", "."],
                         capture_output=True, text=True)
    return out.returncode == 0 and out.stdout.strip() != ""


def main():
    with tempfile.TemporaryDirectory() as tmp:
        empty = os.path.join(tmp, "empty-alsa.conf")
        open(empty, "w").close()
        env = dict(os.environ, SDL_AUDIODRIVER="alsa", ALSA_CONFIG_PATH=empty)
        env.pop("SDL_DISKAUDIOFILE", None)
        proc = subprocess.Popen([PROGRAM], cwd=os.path.dirname(PROGRAM), env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        end = time.monotonic() + 30
        while not window_shown(proc.pid):
            if time.monotonic() > end or proc.poll() is not None:
                proc.kill()
                sys.exit(f"FAIL: no window (exit {proc.poll()}): {proc.stderr.read()}")
            time.sleep(0.1)
        time.sleep(RUN_SECONDS)  # several more tries of the device by now
        proc.send_signal(signal.SIGTERM)
        try:
            status = proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            sys.exit("FAIL: still running 10 s after SIGTERM")
        err = proc.stderr.read()
    lines = err.splitlines()
    if status != 0:
        sys.exit(f"FAIL: exit status {status}, stderr: {err!r}")
    if len(lines) != 1:
        sys.exit(f"FAIL: expected exactly one line on stderr, got {len(lines)}: {lines!r}")
    if not lines[0].startswith("kryla-artpack: no sound device could be opened ("):
        sys.exit(f"FAIL: the line is not the program's sound-device line: {lines[0]!r}")
    if "music is off" not in lines[0]:
        sys.exit(f"FAIL: the line does not say the music is off: {lines[0]!r}")
    print("ok:", lines[0])


if __name__ == "__main__":
    main()
