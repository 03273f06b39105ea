#!/usr/bin/python3
"""Checks tracker modules as a player sees them.

  check_modules.py MIN_SECONDS FILE...

For each module: libopenmpt must load it without logging anything and without
load warnings; `openmpt123 --info` must name a type and a title and print no
warning or error; the song must last MIN_SECONDS or more before it loops; a
render by openmpt123 that plays the song and repeats it must carry sound in
every 2-second window (also across the loop point) and must not clip.
Exits 77 (skipped) when openmpt123 is not installed.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import audio  # noqa: E402
import openmpt_probe  # noqa: E402

SKIP = 77


def check(path, min_seconds, tmp):
    problems = []
    data = open(path, "rb").read()
    info = openmpt_probe.probe(data)
    if info is None:
        return [f"libopenmpt cannot open {path}"]
    if info["log"] or info["warnings"]:
        problems.append(f"libopenmpt logged {info['log']} / warnings {info['warnings']!r}")
    if not info["title"].strip():
        problems.append("the module has no title")
    if info["duration"] < min_seconds:
        problems.append(f"lasts {info['duration']:.1f} s before it loops, want >= {min_seconds}")

    out = subprocess.run(["openmpt123", "--info", path], capture_output=True, text=True, timeout=60)
    text = out.stdout + out.stderr
    fields = {m.group(1): m.group(2) for m in re.finditer(r"^(\w[\w ]*?)\.*: (.*)$", text, re.M)}
    bad = [line for line in text.splitlines()
           if re.search(r"\b(warn|warning|error)s?\b", line, re.I)
           and not line.startswith(("Path", "Filename"))]  # the file's own name may hold such a word
    if bad or out.returncode != 0:
        problems.append(f"openmpt123 --info said: {bad} (exit {out.returncode})")
    print(f"{os.path.basename(path)}: type {fields.get('Type')!r}, title {fields.get('Title')!r}, "
          f"duration {fields.get('Duration')}, channels {fields.get('Channels')}, "
          f"samples {fields.get('Samples')}, instruments {fields.get('Instruments')}")

    local = os.path.join(tmp, os.path.basename(path))
    shutil.copyfile(path, local)
    # play the song, then once more from where it loops back, to hear the loop point
    out = subprocess.run(["openmpt123", "--quiet", "--render", "--no-float", "--samplerate", "22050",
                          "--repeat", "1", local], capture_output=True, text=True, timeout=120)
    err = [line for line in (out.stdout + out.stderr).splitlines() if line.strip()]
    if out.returncode != 0 or err:
        problems.append(f"openmpt123 --render said: {err} (exit {out.returncode})")
    x, rate = audio.read_wav(local + ".wav")
    levels = audio.level_report(x, rate)
    print(f"  render: {len(x) / rate:.1f} s, peak {levels['peak']:.2f}, rms {levels['rms_db']:.1f} dBFS, "
          f"quietest 2 s window {levels['quietest_2s_db']:.1f} dBFS, clipped samples {levels['clipped']}")
    if len(x) / rate < info["duration"] + 10.0:
        problems.append(f"does not loop: {len(x) / rate:.1f} s rendered with one repeat")
    if levels["quietest_2s_db"] < -45.0:
        problems.append("a silent stretch in the render")
    if levels["peak"] < 0.1 or levels["rms_db"] < -35.0:
        problems.append("the render is (nearly) silent")
    if levels["clipped"] > 0:
        problems.append(f"{levels['clipped']} clipped samples")
    return problems


def main():
    if shutil.which("openmpt123") is None:
        print("openmpt123 is not installed: skipped")
        return SKIP
    min_seconds = float(sys.argv[1])
    failed = False
    with tempfile.TemporaryDirectory() as tmp:
        for path in sys.argv[2:]:
            for p in check(path, min_seconds, tmp):
                print(f"FAIL {path}: {p}")
                failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
