"""ProTracker "M.K." module writer: 4 channels, 31 sample slots, 8-bit samples.

Period 428 (C-2) plays a sample at 8287 Hz on a PAL Amiga, the clock players
emulate. A sample whose C4 rate is near 8287 Hz * 2^k plays written notes k
octaves shifted onto ProTracker's three-octave period table; finetune absorbs
the rest.
"""
import math
import struct
from song import NOTE_OFF, NOTE_CUT, fixed, pcm8

# ProTracker periods, finetune 0, C-1 .. B-3
PERIODS = [856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
           428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
           214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113]
C2_RATE = 7093789.2 / (2 * 428)  # PAL Amiga clock over period 428
_FX = {"arp": 0x0, "slide_up": 0x1, "slide_down": 0x2, "porta": 0x3, "vib": 0x4,
       "volslide": 0xA, "jump": 0xB, "break": 0xD, "speed": 0xF, "tempo": 0xF, "pan": 0x8}
_EXT = {"cut": 0xC, "delay": 0xD, "retrig": 0x9}


def tuning(c4_rate):
    """(octave shift, finetune -8..7 in eighths of a semitone) for a sample."""
    semis = 12.0 * math.log2(c4_rate / C2_RATE)
    octave = int(math.floor(semis / 12.0 + 0.5))
    fine = int(math.floor((semis - 12 * octave) * 8.0 + 0.5))
    if not -8 <= fine <= 7:
        raise ValueError(f"C4 rate {c4_rate:.1f} Hz is too far from 8287 Hz * 2^k for MOD")
    return octave, fine


def _cell_bytes(cell, shifts):
    period = 0
    if cell.note is not None and cell.note >= 0:
        index = cell.note - 60 + 12 + 12 * shifts[cell.ins]
        if not 0 <= index < 36:
            raise ValueError(f"note {cell.note} outside the MOD range for sample {cell.ins}")
        period = PERIODS[index]
    fx, p = 0, 0
    if cell.note in (NOTE_OFF, NOTE_CUT):
        fx, p = 0xC, 0  # no note off in MOD: silence the channel
    elif cell.vol is not None:
        if cell.fx is not None:
            raise ValueError("a MOD cell holds either a volume or an effect")
        fx, p = 0xC, cell.vol
    elif cell.fx in _EXT:
        fx, p = 0xE, (_EXT[cell.fx] << 4) | (cell.param & 0xF)
    elif cell.fx is not None:
        fx, p = _FX[cell.fx], cell.param
        if cell.fx == "break":
            p = (p // 10) * 16 + p % 10
    ins = cell.ins or 0
    return bytes([(ins & 0xF0) | (period >> 8), period & 0xFF, ((ins & 0x0F) << 4) | fx, p])


def write(song):
    if song.channels != 4 or len(song.instruments) > 31:
        raise ValueError("M.K. modules have 4 channels and at most 31 samples")
    shifts, fines, pcms = {}, [], []
    for i, ins in enumerate(song.instruments, 1):
        s = ins.sample
        octave, fine = tuning(s.c4_rate)
        shifts[i] = octave
        fines.append(fine)
        if s.loop_len and (s.loop_start % 2 or s.loop_len % 2):
            raise ValueError(f"MOD loops are counted in words: {s.name}")
        pcm = pcm8(s.data).tobytes()
        if len(pcm) % 2:
            pcm += b"\0"
        if not s.loop_len:  # a one-shot replays its first word forever: keep it silent
            pcm = b"\0\0" + pcm[2:]
        pcms.append(pcm)
    out = fixed(song.title, 20)
    for i in range(31):
        if i < len(song.instruments):
            s = song.instruments[i].sample
            start, length = (s.loop_start // 2, s.loop_len // 2) if s.loop_len else (0, 1)
            out += fixed(s.name, 22) + struct.pack(">HBBHH", len(pcms[i]) // 2, fines[i] & 0xF,
                                                   s.volume, start, length)
        else:
            out += bytes(22) + struct.pack(">HBBHH", 0, 0, 0, 0, 1)
    n_pat = max(song.orders) + 1
    out += bytes([len(song.orders), 127]) + bytes(song.orders) + bytes(128 - len(song.orders))
    out += b"M.K."
    for pat in song.patterns[:n_pat]:
        if pat.rows != 64:
            raise ValueError("MOD patterns have 64 rows")
        out += b"".join(_cell_bytes(pat.cell(r, c), shifts) for r in range(64) for c in range(4))
    return out + b"".join(pcms)
