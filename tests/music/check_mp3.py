#!/usr/bin/python3
"""Decodes an MP3 with mpg123 and checks what a player gets.

  check_mp3.py MIN_SECONDS MAX_SECONDS FILE

mpg123 must decode it without an error or warning to 44.1 kHz stereo lasting
MIN..MAX seconds, with sound in every 2-second window and no clipping. The file
must carry no ID3 tag (its title is its file name). Exits 77 (skipped) when
mpg123 is not installed.
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import audio  # noqa: E402


def check(path, low, high, tmp):
    problems = []
    data = open(path, "rb").read()
    if data[:3] == b"ID3" or data[-128:-125] == b"TAG":
        problems.append("the file carries an ID3 tag")
    if data[:2] not in (b"\xff\xfb", b"\xff\xfa"):
        problems.append(f"does not start with an MPEG-1 layer III frame: {data[:4].hex()}")
    wav = os.path.join(tmp, "decoded.wav")
    out = subprocess.run(["mpg123", "-w", wav, path], capture_output=True, text=True, timeout=60)
    noise = [line for line in (out.stdout + out.stderr).splitlines()
             if "error" in line.lower() or "warning" in line.lower()]
    if out.returncode != 0 or noise:
        return problems + [f"mpg123 said {noise} (exit {out.returncode})"]
    x, rate = audio.read_wav(wav)
    seconds = len(x) / rate
    levels = audio.level_report(x, rate)
    print(f"{os.path.basename(path)}: {len(data)} bytes, {rate} Hz, {x.shape[1]} channels, {seconds:.2f} s, "
          f"peak {levels['peak']:.2f}, rms {levels['rms_db']:.1f} dBFS, quietest 2 s window "
          f"{levels['quietest_2s_db']:.1f} dBFS")
    if rate != 44100 or x.shape[1] != 2:
        problems.append("not 44.1 kHz stereo")
    if not low <= seconds <= high:
        problems.append(f"lasts {seconds:.2f} s, want {low}..{high}")
    if levels["quietest_2s_db"] < -45.0 or levels["peak"] < 0.1:
        problems.append("silent, or silent somewhere")
    if levels["clipped"] > 0:
        problems.append(f"{levels['clipped']} clipped samples")
    return problems


def main():
    if shutil.which("mpg123") is None:
        print("mpg123 is not installed: skipped")
        return 77
    low, high, path = float(sys.argv[1]), float(sys.argv[2]), sys.argv[3]
    with tempfile.TemporaryDirectory() as tmp:
        problems = check(path, low, high, tmp)
    for p in problems:
        print(f"FAIL {path}: {p}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
