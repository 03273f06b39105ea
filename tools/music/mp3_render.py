"""Turns rendered audio into an MP3 with /usr/bin/lame: 44.1 kHz stereo,
128 kbit/s CBR, no ID3 tag (lame writes none unless asked; the file name is the
title). Only lame's own Info frame leads the stream, for decoders' benefit.

The bytes depend on the lame version as well as on this code."""
import os
import subprocess
import tempfile
import wave
import numpy as np

SR = 44100
LAME = "/usr/bin/lame"


def wav_bytes(stereo):
    pcm = np.clip(np.rint(stereo * 32767.0), -32768, 32767).astype("<i2")
    return pcm.tobytes()


def encode(stereo):
    with tempfile.TemporaryDirectory() as tmp:
        wav, mp3 = os.path.join(tmp, "in.wav"), os.path.join(tmp, "out.mp3")
        with wave.open(wav, "wb") as w:
            w.setnchannels(2)
            w.setsampwidth(2)
            w.setframerate(SR)
            w.writeframes(wav_bytes(stereo))
        subprocess.run([LAME, "--quiet", "--cbr", "-b", "128", "-q", "2", "--noreplaygain", wav, mp3],
                       check=True)
        with open(mp3, "rb") as f:
            return f.read()
