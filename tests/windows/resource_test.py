#!/usr/bin/python3
"""The .exe's icon and version as Windows' own calls read them (ExtractIconEx, GetDIBits,
VerQueryValue), run under Wine in a fresh prefix: the icon at 32 x 32 must be
assets/mainicon_32.png pixel for pixel, the product version the project's.

    resource_test.py EXE ROOT VERSION OUT_DIR      (under xvfb-run: user32 wants a display)
"""
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

EXE, ROOT, VERSION, OUT = sys.argv[1:5]
os.makedirs(OUT, exist_ok=True)
probe = os.path.join(OUT, "resource_probe.exe")
subprocess.run(["x86_64-w64-mingw32-gcc", "-municode", "-O1", "-Wall", "-Wextra", "-Werror",
                os.path.join(ROOT, "tests/windows/resource_probe.c"), "-o", probe,
                "-lversion", "-lshell32", "-lgdi32"], check=True)
prefix = tempfile.mkdtemp(prefix="wine-prefix-")
env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree=d;mshtml=d")
wine = shutil.which("wine64") or shutil.which("wine")
try:
    # Wine reads the host's files through drive Z:.
    target = "Z:" + os.path.abspath(EXE).replace("/", "\\")
    out = subprocess.run([wine, probe, target], env=env, capture_output=True, text=True, timeout=180)
finally:
    subprocess.run(["wineserver", "-k"], env=env, capture_output=True)
    shutil.rmtree(prefix, ignore_errors=True)
lines = out.stdout.splitlines()
if out.returncode != 0 or len(lines) < 2:
    sys.exit(f"FAIL the probe ended with {out.returncode}: {out.stderr.strip()[-300:]}")
failures = []
if lines[0] != f"version {VERSION}":
    failures.append(f"the .exe says '{lines[0]}', the project's version is {VERSION}")
w, h = map(int, lines[1].split()[1:])
got = np.array([[int(v, 16) for v in line.split()] for line in lines[2:2 + h]])
img = np.asarray(Image.open(os.path.join(ROOT, "assets/mainicon_32.png")).convert("RGB")).astype(np.int64)
want = (img[..., 0] << 16) | (img[..., 1] << 8) | img[..., 2]
if got.shape != want.shape:
    failures.append(f"the icon is {w} x {h}, not 32 x 32")
elif (diff := int((got != want).sum())):
    failures.append(f"{diff} of the icon's 1024 pixels differ from assets/mainicon_32.png")
for f in failures:
    print("FAIL", f)
if failures:
    sys.exit(1)
print(f"PASS {lines[0]}, icon {w} x {h} as assets/mainicon_32.png")
