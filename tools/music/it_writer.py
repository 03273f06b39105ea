"""Impulse Tracker module (IMPM, compatible with 2.14) writer in sample mode:
16-bit signed uncompressed samples, linear slides. IT note 60 plays a sample at
its C5 speed, so MIDI numbers go in unchanged and C5 speed is the C4 rate."""
import struct
from song import NOTE_OFF, NOTE_CUT, fixed, pcm16

_FX = {"speed": 1, "jump": 2, "break": 3, "volslide": 4, "slide_down": 5, "slide_up": 6,
       "porta": 7, "vib": 8, "arp": 10, "retrig": 17, "tempo": 20, "pan": 24}
_S = {"cut": 0xC, "delay": 0xD}


def _note(n):
    if n == NOTE_OFF:
        return 255
    if n == NOTE_CUT:
        return 254
    if not 0 <= n <= 119:
        raise ValueError(f"note {n} outside the IT range")
    return n


def _effect(cell):
    if cell.fx in _S:
        return 19, (_S[cell.fx] << 4) | (cell.param & 0xF)
    return _FX[cell.fx], cell.param


def _pattern(song, pat):
    data = bytearray()
    for r in range(pat.rows):
        for c in range(song.channels):
            cell = pat.cell(r, c)
            mask, tail = 0, bytearray()
            if cell.note is not None:
                mask |= 1
                tail.append(_note(cell.note))
            if cell.ins is not None:
                mask |= 2
                tail.append(cell.ins)
            if cell.vol is not None:
                mask |= 4
                tail.append(cell.vol)
            if cell.fx is not None:
                mask |= 8
                tail += bytes(_effect(cell))
            if mask:
                data += bytes([(c + 1) | 128, mask]) + tail
        data.append(0)
    return struct.pack("<HH4x", len(data), pat.rows) + data


def _sample_header(s, offset, length):
    flags = 1 | 2 | (16 if s.loop_len else 0)
    name = fixed(s.name.replace(" ", "_")[:8].upper(), 12)
    return (b"IMPS" + name + bytes([0, 64, flags, s.volume]) + fixed(s.name, 26)
            + bytes([1, 0]) + struct.pack("<IIIIIII", length, s.loop_start if s.loop_len else 0,
                                          s.loop_start + s.loop_len if s.loop_len else 0,
                                          int(round(s.c4_rate)), 0, 0, offset)
            + bytes(4))


def write(song):
    n_pat = max(song.orders) + 1
    orders = list(song.orders) + [255]
    n_smp = len(song.instruments)
    pans = [(song.pans[c] * 64 + 127) // 255 if c < len(song.pans) else 32 for c in range(64)]
    pans = [p if c < song.channels else 128 | 32 for c, p in enumerate(pans)]
    head = b"IMPM" + fixed(song.title, 26) + bytes([4, 16])
    head += struct.pack("<HHHHHHHH", len(orders), 0, n_smp, n_pat, 0x0214, 0x0214, 1 | 8, 0)
    head += bytes([128, 48, song.speed, song.tempo, 128, 0]) + struct.pack("<HII", 0, 0, 0)
    head += bytes(pans) + bytes([64] * 64) + bytes(orders)
    table_at = len(head)
    out = bytearray(head + bytes(4 * (n_smp + n_pat)))
    smp_at = len(out)
    out += bytes(80 * n_smp)
    pointers = [smp_at + 80 * i for i in range(n_smp)]
    for pat in song.patterns[:n_pat]:
        pointers.append(len(out))
        out += _pattern(song, pat)
    for i, ins in enumerate(song.instruments):
        pcm = pcm16(ins.sample.data)
        out[smp_at + 80 * i: smp_at + 80 * (i + 1)] = _sample_header(ins.sample, len(out), len(pcm))
        out += pcm.tobytes()
    out[table_at:table_at + 4 * len(pointers)] = struct.pack(f"<{len(pointers)}I", *pointers)
    return bytes(out)
