#!/usr/bin/python3
"""Names beyond ASCII in the Windows build: a copy of the demo artpack gets pictures, text art
and music named with umlauts, CJK and emoji (copies of its own files); the Windows runner,
under Wine, must list them in each list in the order of Windows' collation for the user's
locale (asked of the system by collate_names.exe, not of the program), preview such a picture
and such a text page, and play such a module.

    catalogue_names.py WINDOWS_BUILD          (inside tests/windows/with_wine.sh)
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

BUILD = os.path.abspath(sys.argv[1])
ROOT = os.environ["ARTPACK_ROOT"]
WINE = os.environ["ARTPACK_WINE"]
RUNNER = os.path.join(BUILD, "src", "runner", "artpack-runner.exe")
COLLATE = os.path.join(BUILD, "tests", "windows", "collate_names.exe")

# Each list's new names and the demo file each is a copy of.
NEW = {
    "GFX": [("Ähre.png", "plasma.png"), ("Zürich.png", "metaballs.png"),
            ("東京の夜.jpg", "sunset.jpg"), ("🎨 palette.gif", "tunnel.gif"),
            ("ärger.png", "copper-bars.png")],
    "ASCII": [("Öl.png", "night-watch.png"), ("漢字.png", "kryla-logo.png"),
              ("😀 smile.png", "GREETZ.PNG")],
    "Music": [("Über.mod", "chip_rain.mod"), ("音楽.it", "deep_blue.it"),
              ("🎵 beat.s3m", "night_drive.s3m")],
}
LISTS = {"GFX": "GfxFiles", "ASCII": "AsciiFiles", "Music": "MusicFiles"}
BUTTONS = {"GFX": "click 662 336", "ASCII": "click 735 338", "Music": "click 699 340"}
FIRST_ROW = "click 700 122"  # the list's first entry (rows of 12 pixels from y = 116)
PREVIEW_BOX = (157, 200, 157 + 466, 200 + 273)  # imgbox in the main window
failures = []


def check(what, ok, detail=""):
    print(("ok   " if ok else "FAIL ") + what + (f": {detail}" if detail and not ok else ""))
    if not ok:
        failures.append(what)


def runner(folder, commands):
    out = subprocess.run([WINE, RUNNER, "--program-folder", folder, "--workdir", folder,
                          "--seed", "3"], input="\n".join(commands) + "\n", capture_output=True,
                         text=True, encoding="utf-8", timeout=300, cwd=folder)
    if out.returncode != 0:
        sys.exit(f"FAIL: the runner ended with {out.returncode}: {out.stderr[-800:]}")
    return [json.loads(l) for l in out.stdout.splitlines() if l.startswith("{")]


def collated(names, work):
    """The names in the order of Windows' collation, from the system itself."""
    src, dst = os.path.join(work, "in.txt"), os.path.join(work, "out.txt")
    with open(src, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(names) + "\n")
    out = subprocess.run([WINE, COLLATE, src, dst], capture_output=True, text=True, timeout=120)
    if out.returncode != 0:
        sys.exit(f"FAIL: collate_names ended with {out.returncode}: {out.stderr}")
    print(out.stdout.strip())
    return open(dst, encoding="utf-8").read().splitlines()


def main():
    with tempfile.TemporaryDirectory(prefix="artpack-names-") as work:
        folder = os.path.join(work, "release")
        shutil.copytree(os.path.join(ROOT, "content", "Artpack"), os.path.join(folder, "Artpack"))
        for category, files in NEW.items():
            for name, original in files:
                d = os.path.join(folder, "Artpack", category)
                shutil.copy(os.path.join(d, original), os.path.join(d, name))
        start = runner(folder, ["advance 1500", "state"])[0]
        for category, key in LISTS.items():
            on_disk = [n for n in os.listdir(os.path.join(folder, "Artpack", category))]
            listed = start[key]
            for name, _ in NEW[category]:
                check(f"{category}: {name} listed", name in listed, listed)
            check(f"{category}: every file listed once", sorted(listed) == sorted(on_disk),
                  f"{listed} vs {on_disk}")
            want = collated(listed, work)
            check(f"{category}: in the order of Windows' collation", listed == want,
                  f"\n  listed   {listed}\n  collated {want}")
            # The code-point order is another: the check can tell them apart.
            check(f"{category}: not the order of code points", listed != sorted(listed))

        print("pictures listed:", ", ".join(start["GfxFiles"]))

        def select(category, name, shot):
            index = start[LISTS[category]].index(name)
            commands = ["advance 1500", BUTTONS[category], "advance 250", FIRST_ROW,
                        "advance 100"] + ["key Down", "advance 100"] * index
            s = runner(folder, commands + ["state", f"screenshot main {shot}"])[-1]
            box = np.asarray(Image.open(os.path.join(folder, shot)).convert("RGB").crop(PREVIEW_BOX))
            return index, s, box

        # Each new name opened: the picture and the page preview (the same pixels as their
        # originals'), the module plays.
        for category, key in LISTS.items():
            for name, original in NEW[category]:
                index, s, box = select(category, name, "named.png")
                what = f"{category}: {name}"
                check(f"{what}: the list box shows the list in its order",
                      s["files"]["items"] == start[key], s["files"]["items"])
                check(f"{what}: selected in the list", s["files"]["itemIndex"] == index,
                      s["files"])
                check(f"{what}: no error box", not s["errorBoxOpen"] and not s["messages"],
                      s["messages"])
                if category == "Music":
                    loads = [c for c in s["engineCalls"] if c["op"] == "BASS_MusicLoad"]
                    check(f"{what}: loaded by its name",
                          bool(loads) and loads[-1]["path"].endswith("/" + name) and loads[-1]["ok"],
                          loads[-1:])
                    check(f"{what}: plays", s["CurrentTrack"] == index and
                          s["CurrentHandleActive"] and not s["Paused"], s["CurrentTrack"])
                else:
                    current = s["CurrentGfx" if category == "GFX" else "CurrentAscii"]
                    shown = s["GfxShown" if category == "GFX" else "AsciiShown"]
                    check(f"{what}: previewed", current == index and shown, (current, shown))
                    _, _, want = select(category, original, "original.png")
                    check(f"{what}: the preview shows {original}'s pixels",
                          np.array_equal(box, want), f"{int((box != want).any(-1).sum())} differ")
    if failures:
        sys.exit(f"FAIL: {len(failures)} checks")
    print("PASS")


if __name__ == "__main__":
    main()
