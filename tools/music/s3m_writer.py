"""Scream Tracker 3 module (SCRM) writer: 8-bit unsigned samples, stereo,
channel pans from a pan table. Written notes are MIDI numbers: octave 4 note C
(MIDI 60) plays a sample at its C2SPD, which is the sample's C4 rate."""
import struct
import numpy as np
from song import NOTE_OFF, NOTE_CUT, fixed, pcm8

_FX = {"speed": 1, "jump": 2, "break": 3, "volslide": 4, "slide_down": 5, "slide_up": 6,
       "porta": 7, "vib": 8, "arp": 10, "retrig": 17, "tempo": 20, "pan": 24}
_S = {"cut": 0xC, "delay": 0xD}


def _align(buf):
    buf += bytes(-len(buf) % 16)
    return buf


def _note(n):
    if n in (NOTE_OFF, NOTE_CUT):
        return 254
    octave, semi = divmod(n, 12)
    if not 1 <= octave <= 8:
        raise ValueError(f"note {n} outside the S3M range")
    return ((octave - 1) << 4) | semi


def _effect(cell):
    if cell.fx in _S:
        return 19, (_S[cell.fx] << 4) | (cell.param & 0xF)
    p = cell.param
    if cell.fx == "break":
        p = (p // 10) * 16 + p % 10
    if cell.fx == "pan":
        p = p // 2  # X takes 0..0x80
    return _FX[cell.fx], p


def _pattern(song, pat):
    if pat.rows != 64:
        raise ValueError("S3M patterns have 64 rows")
    data = bytearray()
    for r in range(64):
        for c in range(song.channels):
            cell = pat.cell(r, c)
            what, tail = c, bytearray()
            if cell.note is not None or cell.ins is not None:
                what |= 32
                tail += bytes([255 if cell.note is None else _note(cell.note), cell.ins or 0])
            if cell.vol is not None:
                what |= 64
                tail.append(cell.vol)
            if cell.fx is not None:
                what |= 128
                tail += bytes(_effect(cell))
            if what != c:
                data.append(what)
                data += tail
        data.append(0)
    return struct.pack("<H", len(data) + 2) + data


def write(song):
    n_pat = max(song.orders) + 1
    orders = list(song.orders) + [255] * (len(song.orders) % 2)  # ST3 keeps an even count
    n_ins = len(song.instruments)
    head = fixed(song.title, 28) + bytes([0x1A, 16, 0, 0])
    head += struct.pack("<HHHHHH", len(orders), n_ins, n_pat, 0, 0x1320, 2) + b"SCRM"
    head += bytes([64, song.speed, song.tempo, 0x80 | 48, 16, 252]) + bytes(8) + struct.pack("<H", 0)
    channels = bytes((c // 2 + (8 if c % 2 else 0)) if c < song.channels else 255 for c in range(32))
    head += channels + bytes(orders)
    ptr_at = len(head)
    head += bytes(2 * (n_ins + n_pat))
    pans = [(0x20 | (song.pans[c] * 15 // 255)) if c < len(song.pans) else 0 for c in range(32)]
    out = _align(bytearray(head + bytes(pans)))
    ins_at = len(out)
    out += bytes(80 * n_ins)
    pointers = [ins_at // 16 + 5 * i for i in range(n_ins)]
    for pat in song.patterns[:n_pat]:
        out = _align(out)
        pointers.append(len(out) // 16)
        out += _pattern(song, pat)
    for i, ins in enumerate(song.instruments):
        s = ins.sample
        out = _align(out)
        seg = len(out) // 16
        pcm = (pcm8(s.data).astype(np.int16) + 128).astype(np.uint8).tobytes()
        out += pcm
        loop_end = s.loop_start + s.loop_len
        hdr = bytes([1]) + fixed(s.name.replace(" ", "_")[:8].upper(), 12)
        hdr += bytes([seg >> 16]) + struct.pack("<H", seg & 0xFFFF)
        hdr += struct.pack("<IIIBBBBI", len(pcm), s.loop_start if s.loop_len else 0,
                           loop_end if s.loop_len else 0, s.volume, 0, 0,
                           1 if s.loop_len else 0, int(round(s.c4_rate)))
        hdr += bytes(12) + fixed(s.name, 28) + b"SCRS"
        out[ins_at + 80 * i: ins_at + 80 * (i + 1)] = hdr
    out[ptr_at:ptr_at + 2 * len(pointers)] = struct.pack(f"<{len(pointers)}H", *pointers)
    return bytes(out)
