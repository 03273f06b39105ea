"""Compact text notation for tracks, so songs read like a tracker screen.

A track is a string of whitespace-separated tokens, one row each:
  "A-4"   note (sharps as "C#5"), played with the track's instrument
  "."     empty row;  "^" note off;  "!" note cut
  "*n"    suffix: the token lasts n rows (the rest are empty), e.g. "E-5*4", ".*8"
  "/v40"  suffix: volume 40;  "/i3" instrument 3;  "/arp:37" effect with hex param
e.g. "A-4*2 C-5/v48*2 ./vib:24 ^*3".
"""
from song import Cell, NOTE_OFF, NOTE_CUT, EFFECTS

_NAMES = {"C-": 0, "C#": 1, "D-": 2, "D#": 3, "E-": 4, "F-": 5, "F#": 6,
          "G-": 7, "G#": 8, "A-": 9, "A#": 10, "B-": 11}


def note_number(name):
    """'A-4' -> 69 (MIDI)."""
    return _NAMES[name[:2].upper()] + 12 * (int(name[2:]) + 1)


def parse_token(token, ins):
    length = 1
    if "*" in token:
        token, n = token.split("*")
        length = int(n)
    head, *mods = token.split("/")
    cell = Cell()
    if head == "^":
        cell.note = NOTE_OFF
    elif head == "!":
        cell.note = NOTE_CUT
    elif head != ".":
        cell.note = note_number(head)
        cell.ins = ins
    for m in mods:
        if m[0] == "v":
            cell.vol = int(m[1:])
        elif m[0] == "i":
            cell.ins = int(m[1:])
        else:
            name, _, p = m.partition(":")
            if name not in EFFECTS:
                raise ValueError(f"unknown effect {name!r}")
            cell.fx, cell.param = name, int(p or "0", 16)
    return [cell] + [Cell() for _ in range(length - 1)]


def track(text, ins=None, rows=None):
    """Parse a track string; check its length against rows when given."""
    cells = []
    for token in text.split():
        cells += parse_token(token, ins)
    if rows is not None and len(cells) != rows:
        raise ValueError(f"track has {len(cells)} rows, expected {rows}: {text[:40]}...")
    return cells


def hits(steps, kit):
    """Drum steps: one character a row, '.' silent; kit maps a character to
    (note, instrument, volume)."""
    cells = []
    for ch in steps.replace(" ", "").replace("|", ""):
        if ch == ".":
            cells.append(Cell())
        else:
            note, ins, vol = kit[ch]
            cells.append(Cell(note=note_number(note) if isinstance(note, str) else note,
                              ins=ins, vol=vol))
    return cells


def delay_cells(cells, rows, vol=None, fx=None, param=0):
    """A delayed copy of a track (an echo): shifted by rows, quieter, optional effect on notes."""
    out = [Cell() for _ in range(rows)]
    for c in cells[:len(cells) - rows]:
        d = Cell(c.note, c.ins, c.vol, None, 0)
        if c.note is not None and c.note >= 0:
            d.vol = vol if vol is not None else c.vol
            d.fx, d.param = fx, param
        out.append(d)
    # a release pushed past the end still ends the echo, on the last row
    if any(c.note is not None and c.note < 0 for c in cells[len(cells) - rows:]) and out[-1].empty():
        out[-1] = Cell(note=NOTE_OFF)
    return out
