"""Format-neutral song model shared by the four module writers.

Notes are MIDI numbers (60 = C4 = 261.63 Hz); every pitched sample records the
playback rate at which it sounds C4, so a written A-4 sounds at 440 Hz in every
format. Effects use neutral names that each writer maps to its own command set.
"""
from dataclasses import dataclass, field

NOTE_OFF = -1  # release (XM/IT note off; S3M/MOD have none and cut instead)
NOTE_CUT = -2

# Neutral effect names. Parameters follow the ProTracker meaning of the
# corresponding command (arp xy, vib xy, volslide x=up y=down, jump to order,
# break to row (plain number), speed ticks/row, tempo BPM, cut/delay tick).
EFFECTS = ("arp", "slide_up", "slide_down", "porta", "vib", "volslide",
           "jump", "break", "speed", "tempo", "cut", "delay", "pan", "retrig")


@dataclass
class Sample:
    name: str
    data: list            # floats in -1..1
    c4_rate: float        # playback rate (Hz) that makes the sample sound C4
    loop_start: int = 0
    loop_len: int = 0     # 0 = one-shot
    volume: int = 64      # default volume 0..64
    pan: int = 128        # 0..255, used where the format stores a sample pan


@dataclass
class Envelope:
    points: list          # [(tick, value 0..64)]
    sustain: int = -1     # index of the sustain point, -1 = none


@dataclass
class Instrument:
    sample: Sample
    vol_env: Envelope = None   # XM only; the other formats bake shape into samples
    fadeout: int = 0           # XM volume fadeout after note off
    vibrato: tuple = (0, 0, 0, 0)  # XM auto-vibrato: type, sweep, depth, rate


@dataclass
class Cell:
    note: int = None      # MIDI number, NOTE_OFF or NOTE_CUT
    ins: int = None       # 1-based instrument number
    vol: int = None       # 0..64
    fx: str = None        # one of EFFECTS
    param: int = 0

    def empty(self):
        return self.note is None and self.ins is None and self.vol is None and self.fx is None


@dataclass
class Pattern:
    rows: int
    tracks: dict          # channel -> list of Cell (shorter lists are padded)

    def cell(self, row, ch):
        track = self.tracks.get(ch)
        if track is None or row >= len(track):
            return Cell()
        return track[row]


@dataclass
class Song:
    title: str
    channels: int
    speed: int            # ticks per row
    tempo: int            # BPM
    instruments: list     # of Instrument, referenced 1-based by Cell.ins
    patterns: list
    orders: list
    restart: int = 0      # order the song loops back to (XM header)
    pans: list = field(default_factory=list)  # per channel 0..255 (S3M/IT)


def pcm16(data):
    import numpy as np
    return np.clip(np.rint(np.asarray(data) * 32767.0), -32768, 32767).astype("<i2")


def pcm8(data):
    import numpy as np
    return np.clip(np.rint(np.asarray(data) * 127.0), -128, 127).astype("i1")


def fixed(text, size, fill=b"\0"):
    """Text as a fixed-size field, cut or padded."""
    raw = text.encode("ascii")[:size]
    return raw + fill * (size - len(raw))
