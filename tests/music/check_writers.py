#!/usr/bin/python3
"""Plays a probe song through each module writer and measures what libopenmpt
makes of it: the title, the pitch of written notes (A-4 must sound 440 Hz in
every format), the timing of rows (speed and tempo), and the volume column.

Exits 77 (skipped) when openmpt123 is not installed.
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "music"))
import numpy as np  # noqa: E402
import audio  # noqa: E402
import openmpt_probe  # noqa: E402
import synth  # noqa: E402
import xm_writer, mod_writer, s3m_writer, it_writer  # noqa: E402
from notation import track, note_number  # noqa: E402
from song import Song, Pattern, Instrument  # noqa: E402

WRITERS = [("xm", xm_writer), ("mod", mod_writer), ("s3m", s3m_writer), ("it", it_writer)]
# MOD has integer periods and eighth-semitone finetune; S3M rounds to periods too
TOLERANCE_CENTS = {"xm": 5, "mod": 12, "s3m": 8, "it": 5}
ROW_SECONDS = 6 * 2.5 / 125  # speed 6 at 125 BPM
# (row, note, volume): each note holds until the next; the last one at half volume
NOTES = [(0, "A-4", 64), (32, "E-3", 64), (48, "C#4", 32)]


def probe_song(fmt):
    sine = synth.pitched("sine", synth.oscillators(64, [(1, 1.0, 0)], "saw", hmax=1), 64)
    text, row = [], 0
    for start, note, vol in NOTES:
        if start > row:
            text.append(f".*{start - row}")
        text.append(f"{note}/v{vol}")
        row = start + 1
    text.append(f".*{64 - row}")
    pattern = Pattern(64, {0: track(" ".join(text), 1, 64)})
    return Song(f"probe {fmt}", 4, 6, 125, [Instrument(sine)], [pattern], [0])


def measure(fmt, writer, tmp):
    problems = []
    data = writer.write(probe_song(fmt))
    info = openmpt_probe.probe(data)
    if info is None:
        return [f"libopenmpt cannot open the {fmt} probe"]
    if info["type"] != fmt or info["title"] != f"probe {fmt}" or info["log"] or info["warnings"]:
        problems.append(f"type {info['type']!r}, title {info['title']!r}, log {info['log']}, "
                        f"warnings {info['warnings']!r}")
    if abs(info["duration"] - 64 * ROW_SECONDS) > 0.01:
        problems.append(f"duration {info['duration']:.3f} s, want {64 * ROW_SECONDS:.3f} s")
    path = os.path.join(tmp, "probe." + fmt)
    with open(path, "wb") as f:
        f.write(data)
    subprocess.run(["openmpt123", "--quiet", "--render", "--no-float", "--samplerate", "48000",
                    "--filter", "1", path], check=True, capture_output=True, timeout=60)
    x, rate = audio.read_wav(path + ".wav")
    mono = x.mean(axis=1)
    levels = []
    bounds = [n[0] for n in NOTES] + [64]
    for (start, note, vol), end in zip(NOTES, bounds[1:]):
        # the middle of the note, clear of the row edges
        a, b = (int(rate * (start + 2) * ROW_SECONDS), int(rate * (end - 1) * ROW_SECONDS))
        want = 440.0 * 2 ** ((note_number(note) - 69) / 12)
        got = audio.dominant_frequency(mono[a:b], rate)
        cents = 1200 * np.log2(got / want)
        levels.append(float(np.sqrt((mono[a:b] ** 2).mean())))
        print(f"  {fmt}: {note} at row {start}: {got:.2f} Hz (want {want:.2f}, {cents:+.1f} cents)")
        if abs(cents) > TOLERANCE_CENTS[fmt]:
            problems.append(f"{note} sounds {got:.2f} Hz, want {want:.2f}")
    ratio = levels[2] / levels[1]
    print(f"  {fmt}: volume 32 / volume 64 = {ratio:.2f}")
    if not 0.4 < ratio < 0.6:
        problems.append(f"volume 32 sounds at {ratio:.2f} of volume 64")
    # the note change at row 32 happens on time: just before it A-4, just after it E-3
    t = int(rate * 32 * ROW_SECONDS)
    before = audio.dominant_frequency(mono[t - int(0.25 * rate):t - int(0.02 * rate)], rate)
    after = audio.dominant_frequency(mono[t + int(0.02 * rate):t + int(0.25 * rate)], rate)
    if abs(before - 440) > 8 or abs(after - 164.81) > 8:
        problems.append(f"row 32 is not at {32 * ROW_SECONDS:.2f} s ({before:.1f} Hz before, {after:.1f} Hz after)")
    return problems


def main():
    if shutil.which("openmpt123") is None:
        print("openmpt123 is not installed: skipped")
        return 77
    failed = False
    with tempfile.TemporaryDirectory() as tmp:
        for fmt, writer in WRITERS:
            for p in measure(fmt, writer, tmp):
                print(f"FAIL {fmt}: {p}")
                failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
