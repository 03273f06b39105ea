"""FastTracker II extended module (XM 0x0104) writer: one sample per instrument,
16-bit delta-coded sample data, linear frequency table."""
import math
import struct
import numpy as np
from song import NOTE_OFF, NOTE_CUT, fixed, pcm16

TRACKER = "kryla music tools"
_FX = {"arp": 0x0, "slide_up": 0x1, "slide_down": 0x2, "porta": 0x3, "vib": 0x4,
       "volslide": 0xA, "jump": 0xB, "break": 0xD, "speed": 0xF, "tempo": 0xF,
       "pan": 0x8}
_EXT = {"cut": 0xC, "delay": 0xD, "retrig": 0x9}


def _effect(cell):
    if cell.fx is None:
        return 0, 0
    if cell.fx in _EXT:
        return 0xE, (_EXT[cell.fx] << 4) | (cell.param & 0xF)
    p = cell.param
    if cell.fx == "break":  # decimal digits, as in ProTracker
        p = (p // 10) * 16 + p % 10
    if cell.fx == "speed" and not 1 <= p < 32 or cell.fx == "tempo" and p < 32:
        raise ValueError(f"bad {cell.fx} {p}")
    return _FX[cell.fx], p


def _note(n):
    if n is None:
        return 0
    if n in (NOTE_OFF, NOTE_CUT):
        return 97
    xm = n - 11  # MIDI 60 (C4) is FT2's C-4, note 49
    if not 1 <= xm <= 96:
        raise ValueError(f"note {n} outside the XM range")
    return xm


def _pack_cell(cell):
    fields = [_note(cell.note), cell.ins or 0, 0x10 + cell.vol if cell.vol is not None else 0]
    fields += list(_effect(cell))
    if cell.note == NOTE_CUT:  # no cut note in XM: release and silence at once
        fields[2] = 0x10
    mask = 0x80
    out = bytearray()
    for bit, value in enumerate(fields):
        if value:
            mask |= 1 << bit
            out.append(value)
    if len(out) == 5:
        return bytes(out)
    return bytes([mask]) + bytes(out)


def _pattern(song, pat):
    data = b"".join(_pack_cell(pat.cell(r, c)) for r in range(pat.rows)
                    for c in range(song.channels))
    return struct.pack("<IBHH", 9, 0, pat.rows, len(data)) + data


def tuning(c4_rate):
    """Relative note and finetune (1/128 semitone) that make 8363 Hz at C-4 become c4_rate."""
    semis = 12.0 * math.log2(c4_rate / 8363.0)
    rel = int(math.floor(semis + 0.5))
    fine = int(math.floor((semis - rel) * 128.0 + 0.5))
    return rel, max(-128, min(127, fine))


def _envelope(env):
    pts = env.points if env else []
    raw = b"".join(struct.pack("<HH", x, y) for x, y in pts)
    return raw + b"\0" * (48 - len(raw))


def _instrument(ins):
    s = ins.sample
    pcm = pcm16(s.data)
    delta = np.diff(pcm.astype(np.int32), prepend=0).astype(np.int16)  # wraps like FT2
    env = ins.vol_env
    vtype = 0
    if env:
        vtype = 1 | (2 if env.sustain >= 0 else 0)
    head = fixed(s.name, 22) + struct.pack("<BH", 0, 1)
    body = struct.pack("<I", 40) + bytes(96) + _envelope(env) + _envelope(None)
    body += struct.pack("<BBBBBBBBBB", len(env.points) if env else 0, 0,
                        max(env.sustain, 0) if env else 0, 0, 0, 0, 0, 0, vtype, 0)
    body += struct.pack("<BBBBHH", *ins.vibrato, ins.fadeout, 0) + bytes(20)
    header = struct.pack("<I", 4 + len(head) + len(body)) + head + body
    rel, fine = tuning(s.c4_rate)
    loop_type = 1 if s.loop_len else 0
    sample = struct.pack("<IIIBbBBbB", 2 * len(pcm), 2 * s.loop_start, 2 * s.loop_len,
                         s.volume, fine, loop_type | 0x10, s.pan, rel, 0) + fixed(s.name, 22)
    return header + sample + delta.astype("<i2").tobytes()


def write(song):
    n_pat = max(song.orders) + 1
    head = b"Extended Module: " + fixed(song.title, 20) + b"\x1a"
    head += fixed(TRACKER, 20, b" ") + struct.pack("<H", 0x0104)
    orders = bytes(song.orders) + bytes(256 - len(song.orders))
    head += struct.pack("<IHHHHHHHH", 276, len(song.orders), song.restart, song.channels,
                        n_pat, len(song.instruments), 1, song.speed, song.tempo) + orders
    body = b"".join(_pattern(song, p) for p in song.patterns[:n_pat])
    body += b"".join(_instrument(i) for i in song.instruments)
    return head + body
