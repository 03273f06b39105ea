#!/usr/bin/python3
"""The Linux and the Windows runner, given the same commands, must print the same states: each
track of the demo artpack is played for 9 s with a state every 30 ms (the analyser's bars,
the ticker, the transport, the engine's calls), and the screens compared at the end of each.
Where the two C libraries computed a float differently, the bars would show it.

    runner_equivalence.py LINUX_RUNNER LINUX_RELEASE WINDOWS_BUILD   (inside with_wine.sh)
"""
import json
import os
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

LINUX_RUNNER, LINUX_RELEASE, BUILD = (os.path.abspath(a) for a in sys.argv[1:4])
WINDOWS = [os.environ["ARTPACK_WINE"], os.path.join(BUILD, "src", "runner", "artpack-runner.exe")]
TRACKS = 5  # the demo artpack's music: four modules and an MP3


def commands():
    c = ["advance 1500", "click 699 340", "advance 250"]  # SFX: the music list
    for track in range(TRACKS):
        c += ["click 700 122", "advance 100"] + ["key Down", "advance 50"] * track
        c += ["advance 30", "state"] * 300 + [f"screenshot main track{track}.png"]
    return c + ["quit"]


def run(runner, folder, shots):
    out = subprocess.run(runner + ["--program-folder", folder, "--workdir", folder, "--seed", "5"],
                         input="\n".join(commands()) + "\n", capture_output=True, text=True,
                         timeout=600, cwd=shots)
    if out.returncode != 0:
        sys.exit(f"FAIL: {runner[-1]} ended with {out.returncode}: {out.stderr[-800:]}")
    return [json.loads(l) for l in out.stdout.splitlines() if l.startswith("{")]


def pixels(path):
    return np.asarray(Image.open(path).convert("RGB"))


def main():
    with tempfile.TemporaryDirectory(prefix="linux-") as a, \
         tempfile.TemporaryDirectory(prefix="windows-") as b:
        linux = run([LINUX_RUNNER], LINUX_RELEASE, a)
        windows = run(WINDOWS, os.path.join(BUILD, "release"), b)
        if len(linux) != len(windows) or len(linux) != TRACKS * 300:
            sys.exit(f"FAIL: {len(linux)} states on Linux, {len(windows)} on Windows")
        played = sorted({s["CurrentTrack"] for s in linux})
        if played != list(range(TRACKS)) or not all(any(s["SpectrumBars"]) for s in linux):
            sys.exit(f"FAIL: the tracks played were {played}, or the bars stayed flat")
        for n, (x, y) in enumerate(zip(linux, windows)):
            if x != y:
                keys = [k for k in x if x[k] != y.get(k)]
                sys.exit(f"FAIL: state {n} (track {x['CurrentTrack']}) differs in {keys}:\n"
                         + "\n".join(f"  {k}: Linux {x[k]}\n  {k}: Windows {y.get(k)}" for k in keys))
        for track in range(TRACKS):
            p, q = pixels(os.path.join(a, f"track{track}.png")), pixels(os.path.join(b, f"track{track}.png"))
            if p.shape != q.shape or (p != q).any():
                sys.exit(f"FAIL: the screen after track {track} differs")
    print(f"PASS: {len(linux)} states over {TRACKS} tracks and {TRACKS} screens the same on both")


if __name__ == "__main__":
    main()
