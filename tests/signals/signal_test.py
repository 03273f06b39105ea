#!/usr/bin/python3
"""signal_test.py TERM|INT PROGRAM: starts the program from its own folder, waits for its
window, sends the signal and expects it to end by itself soon: exit status 0 (main returned
after the windows were destroyed and the audio engine freed), not death by the signal, and
nothing on standard error (no sanitizer report)."""
import os
import signal
import subprocess
import sys
import time

SIGNAL, PROGRAM = getattr(signal, "SIG" + sys.argv[1]), sys.argv[2]


def window_shown(pid):
    out = subprocess.run(["xdotool", "search", "--pid", str(pid), "--onlyvisible", "--name", "."],
                         capture_output=True, text=True)
    return out.returncode == 0 and out.stdout.strip() != ""


def main():
    proc = subprocess.Popen([PROGRAM], cwd=os.path.dirname(PROGRAM), stderr=subprocess.PIPE,
                            text=True)
    end = time.monotonic() + 30
    while not window_shown(proc.pid):
        if time.monotonic() > end or proc.poll() is not None:
            proc.kill()
            sys.exit(f"FAIL: no window (exit {proc.poll()}): {proc.stderr.read()}")
        time.sleep(0.1)
    time.sleep(1.0)  # the theme plays by now
    proc.send_signal(SIGNAL)
    try:
        status = proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
        sys.exit("FAIL: still running 10 s after the signal")
    err = proc.stderr.read()
    if status != 0 or err.strip():
        sys.exit(f"FAIL: exit status {status}, stderr: {err}")
    print("ok")


if __name__ == "__main__":
    main()
