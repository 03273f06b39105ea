#!/usr/bin/python3
"""Regenerates music files into a temporary folder and compares them byte for
byte with the committed ones in content/Artpack/Music/.

  check_reproducible.py NAME...

Modules must match exactly. An MP3 may differ only when the installed lame is
not the version that encoded the committed file (generate.LAME_VERSION); that
case passes with a note. Exits 77 (skipped) for an MP3 when lame is missing.
"""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "music"))
import generate  # noqa: E402

COMMITTED = os.path.join(ROOT, "content", "Artpack", "Music")


def installed_lame():
    out = subprocess.run([generate.lame_path(), "--version"], capture_output=True, text=True)
    first = out.stdout.splitlines()[0] if out.stdout else ""
    # "LAME 64bits version 3.100 (http://lame.sf.net)"
    words = first.split()
    return words[words.index("version") + 1] if "version" in words else first


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return i
    return min(len(a), len(b))


def main():
    names = sys.argv[1:]
    if any(n.endswith(".mp3") for n in names) and not os.path.exists(generate.lame_path()):
        print("lame is not installed: skipped")
        return 77
    failed = False
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "music", "generate.py"),
                        "--out", tmp] + names, check=True)
        for name in names:
            fresh = open(os.path.join(tmp, name), "rb").read()
            committed_path = os.path.join(COMMITTED, name)
            if not os.path.exists(committed_path):
                print(f"FAIL {name}: not committed in {COMMITTED}")
                failed = True
                continue
            committed = open(committed_path, "rb").read()
            if fresh == committed:
                print(f"{name}: identical ({len(fresh)} bytes)")
                continue
            where = f"{len(fresh)} vs {len(committed)} bytes, first difference at byte " \
                    f"{first_difference(fresh, committed)}"
            if name.endswith(".mp3") and installed_lame() != generate.LAME_VERSION:
                print(f"{name}: differs ({where}), allowed: encoded here by lame {installed_lame()}, "
                      f"the committed file by lame {generate.LAME_VERSION}")
                continue
            print(f"FAIL {name}: regenerated file differs ({where})")
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
