#!/usr/bin/python3
"""Regenerates the release's music, byte for byte.

  /usr/bin/python3 tools/music/generate.py [--out DIR] [NAME ...]

Without --out the files go to content/Artpack/Music/. NAMEs (file names) pick a
subset. The modules depend on nothing but this code. The MP3 also depends on the
installed lame: the committed file was encoded by LAME_VERSION below, and another
lame version may produce different (equally valid) bytes.
"""
import argparse
import importlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

LAME_VERSION = "3.100"  # the lame that encoded the committed MP3 (see `lame --version`)


def lame_path():
    import mp3_render
    return mp3_render.LAME


# file name -> (writer module, its function, song module)
TARGETS = {
    "zq_main.xm": ("xm_writer", "write", "neon_skyline"),
    "chip_rain.mod": ("mod_writer", "write", "chip_rain"),
    "night_drive.s3m": ("s3m_writer", "write", "night_drive"),
    "deep_blue.it": ("it_writer", "write", "deep_blue"),
    "skyline_radio.mp3": ("mp3_render", "encode", "skyline_radio"),
}


def make(name):
    """The bytes of one file of the release."""
    writer, func, song = TARGETS[name]
    song_module = importlib.import_module("songs." + song)
    return getattr(importlib.import_module(writer), func)(song_module.build())


def main():
    root = os.path.dirname(os.path.dirname(HERE))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(root, "content", "Artpack", "Music"))
    ap.add_argument("names", nargs="*", help="files to make (default: all)")
    args = ap.parse_args()
    names = args.names or list(TARGETS)
    os.makedirs(args.out, exist_ok=True)
    for name in names:
        if name not in TARGETS:
            sys.exit(f"unknown file {name}; known: {', '.join(TARGETS)}")
        data = make(name)
        with open(os.path.join(args.out, name), "wb") as f:
            f.write(data)
        print(f"{name}: {len(data)} bytes")


if __name__ == "__main__":
    main()
