#!/usr/bin/python3
"""Replays the recorded session (session_commands.txt) through the scripted runner and
compares every state line and every screenshot with what was recorded (session_expected.txt).
A change meant to leave behaviour alone must pass it unchanged.

    session_test.py RUNNER PROGRAM_FOLDER [--record | --parsed-states]

--record writes session_expected.txt anew from this build: only for a change of behaviour
that is meant, and the commit says which. --parsed-states compares each state line as the
JSON it holds (another build of the runner, the Windows one, may write the same values
differently); screenshots are compared by their pixels either way.
"""
import hashlib
import json
import os
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
COMMANDS = os.path.join(HERE, "session_commands.txt")
EXPECTED = os.path.join(HERE, "session_expected.txt")


def digest(path):
    pixels = np.asarray(Image.open(path).convert("RGB"))
    return hashlib.sha256(f"{pixels.shape}".encode() + pixels.tobytes()).hexdigest()


def replay(runner, folder):
    """The session's observable output: a line per state and per screenshot, in order."""
    commands = open(COMMANDS).read().splitlines()
    with tempfile.TemporaryDirectory(prefix="session-") as shots:
        out = subprocess.run([os.path.abspath(runner), "--program-folder", os.path.abspath(folder),
                              "--workdir", os.path.abspath(folder), "--seed", "5"],
                             input="\n".join(commands) + "\n", capture_output=True, text=True,
                             cwd=shots, timeout=600)
        if out.returncode != 0:
            sys.exit(f"FAIL: the runner ended with {out.returncode}: {out.stderr[-500:]}")
        states = iter(l for l in out.stdout.splitlines() if l.startswith("{"))
        lines = []
        for n, c in enumerate(commands):
            if c == "state":
                lines.append((n, "state " + next(states)))
            elif c.startswith("screenshot "):
                name = c.split()[2]
                lines.append((n, f"shot {c.split()[1]} {name} {digest(os.path.join(shots, name))}"))
    return commands, lines


def same_state(line, expected):
    """Whether two state lines hold equal JSON values."""
    if not (line.startswith("state ") and expected.startswith("state ")):
        return False
    return json.loads(line[len("state "):]) == json.loads(expected[len("state "):])


def main():
    runner, folder = sys.argv[1], sys.argv[2]
    commands, got = replay(runner, folder)
    if "--record" in sys.argv:
        with open(EXPECTED, "w") as f:
            f.write("\n".join(line for _, line in got) + "\n")
        print(f"recorded {len(got)} lines")
        return
    want = open(EXPECTED).read().splitlines()
    parsed = "--parsed-states" in sys.argv
    for (n, line), expected in zip(got, want):
        if line != expected and not (parsed and same_state(line, expected)):
            context = "\n  ".join(commands[max(0, n - 12):n + 1])
            sys.exit(f"FAIL at command {n + 1} ({commands[n]}), after:\n  {context}\n"
                     f"expected: {expected[:2000]}\ngot:      {line[:2000]}")
    if len(got) != len(want):
        sys.exit(f"FAIL: {len(got)} lines of output, {len(want)} recorded")
    print(f"PASS: {len(got)} states and screenshots over {len(commands)} commands as recorded")


if __name__ == "__main__":
    main()
