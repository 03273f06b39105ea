#!/usr/bin/python3
"""display_lost_test.py PROGRAM: starts an X server of its own and the program on it, waits for
the window, then kills the X server (as a crash or a logout would). The program must end by
itself within a few seconds, with a non-zero status and a message on standard error that names
the lost display, not hang and not die by a signal. Run for two moments: while the theme is
starting (the audio thread busy) and at rest a while later."""
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from x_support import Failure, check, wait_until  # noqa: E402

PROGRAM = sys.argv[1]


def start_x_server():
    """Xvfb on the first free display, reported through -displayfd."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                               "1024x768x24", "-nolisten", "tcp"],
                              pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    check(number.isdigit(), f"Xvfb reported no display ({number!r})")
    return server, ":" + number


def window_shown(pid, display):
    out = subprocess.run(["xdotool", "search", "--pid", str(pid), "--onlyvisible", "--name", "."],
                         capture_output=True, text=True, env={**os.environ, "DISPLAY": display})
    return out.returncode == 0 and out.stdout.strip() != ""


def lose_display_after(delay):
    server, display = start_x_server()
    proc = subprocess.Popen([PROGRAM], cwd=os.path.dirname(PROGRAM), stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True,
                            env={**os.environ, "DISPLAY": display})
    try:
        wait_until(lambda: window_shown(proc.pid, display) or proc.poll() is not None,
                   "the window", timeout=30)
        if proc.poll() is not None:
            raise Failure(f"the program ended before the test (exit {proc.poll()}): "
                          f"{proc.stderr.read()!r}")
        time.sleep(delay)
        server.send_signal(signal.SIGKILL)
        server.wait(timeout=10)
        try:
            status = proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            raise Failure(f"still running 10 s after the X server went away (delay {delay})")
        err = proc.stderr.read()
        check(status > 0, f"exit status {status} after losing the display (delay {delay})")
        check(display in err, f"no message naming {display} on stderr: {err!r}")
    finally:
        for p in (proc, server):
            if p.poll() is None:
                p.kill()
                p.wait()


def main():
    try:
        for delay in (0.0, 2.0):
            lose_display_after(delay)
    except Failure as failure:
        sys.exit(f"FAIL: {failure}")
    print("ok")


if __name__ == "__main__":
    main()
