"""kryla - chip rain: a four-channel chiptune (MOD, 125 BPM, D minor).

Raw square and pulse waves, tracker arpeggios for the chords, a triangle bass
and a noise kit sharing one channel. Intro, two verses and a bridge; the last
pattern jumps back to the first verse.
"""
import numpy as np
import synth
from notation import track, hits
from song import Song, Pattern, Instrument

TITLE = "kryla - chip rain"
ROWS = 64
LEAD, ARP, BASS, KICK, SNARE, HAT = range(1, 7)
ARPS = {"Dm": ("D-5", 0x37), "A#": ("A#4", 0x47), "F": ("F-4", 0x47), "C": ("C-5", 0x47),
        "Gm": ("G-4", 0x37), "Am": ("A-4", 0x37)}
ROOTS = {"Dm": "D-3", "A#": "A#2", "F": "F-2", "C": "C-3", "Gm": "G-2", "Am": "A-2"}
KIT = {"k": (60, KICK, 64), "s": (60, SNARE, 64), "h": (60, HAT, 32), "H": (60, HAT, 48)}
MELODY = {
    "a1": ["D-5*2 F-5*2 A-5*4 G-5*2 F-5*2 E-5*4", "F-5*6 D-5*2 A#4*8",
           "C-5*2 F-5*2 A-5*4 C-6*4 A-5*4", "G-5*8 E-5*4 C-5*4"],
    "a2": ["D-5*2 F-5*2 A-5*4 D-6*4 C-6*4", "A#5*6 A-5*2 F-5*8",
           "A-5*2 G-5*2 F-5*4 C-5*4 F-5*4", "E-5*8 C-5*4 E-5*4"],
    "b": ["D-6 . A-5 . F-5 . A-5 . D-6 . A-5 . F-5 . E-5 .", "D-5*4 G-5*4 A#5*4 D-6*4",
          "C-6 . G-5 . E-5 . G-5 . C-6 . G-5 . E-5 . G-5 .", "A-5*8 A#5*4 A-5*4"],
}


def _raw(name, wave, volume, pan=128):
    """A raw (aliasing, as on the old chips) single-cycle loop of 16 to 64 samples."""
    data = np.array(wave, dtype=float)
    return synth.pitched(name, data, len(data), volume=volume, pan=pan)


def instruments():
    sr = 16574  # twice the PAL rate of C-2, so the one-shots play at their own speed on C-4
    tri = [1.0 - abs(i - 32) / 16.0 for i in range(64)]
    return [Instrument(_raw("square lead", [0.9] * 8 + [-0.9] * 8, 44)),
            Instrument(_raw("pulse arp", [0.9] * 8 + [-0.9] * 24, 30)),
            Instrument(_raw("triangle bass", tri, 50)),
            Instrument(synth.drum("kick", synth.kick(sr, 0.3, 200.0, 50.0, 0.03, 0.1, 0.2), sr)),
            Instrument(synth.drum("snare", synth.snare(sr, 0.2, 220.0, 0.03, 0.07, 11), sr)),
            Instrument(synth.drum("hat", synth.hat(sr, 0.06, 0.015, 12, 5000.0), sr))]


def arp_bar(chord, style="steady"):
    note, param = ARPS[chord]
    if style == "steady":
        return " ".join(f"{note}/arp:{param:02X} ./arp:{param:02X} ./arp:{param:02X} ./arp:{param:02X}"
                        for _ in range(4))
    return f"{note}/arp:{param:02X} " + " ".join([f"./arp:{param:02X}"] * 15)


def bass_bar(chord):
    r = ROOTS[chord]
    up = r[:2] + str(int(r[2]) + 1)
    return f"{r}*2 {r}*2 {up}*2 {r}*2 {r}*2 {up}*2 {r}*2 {up}*2"


def pattern(chords, lead=None, drums=".", arp="steady", bass=True, jump=None):
    t = {0: track(" ".join(bass_bar(c) for c in chords), BASS, ROWS) if bass else [],
         1: track(" ".join(arp_bar(c, arp) for c in chords), ARP, ROWS)}
    if lead:
        t[2] = track(" ".join(MELODY[lead]), LEAD, ROWS)
    t[3] = hits(drums.ljust(ROWS, "."), KIT)
    if jump is not None:
        last = t[2][ROWS - 1]
        if last.fx or last.vol is not None:
            raise ValueError("the jump row is taken")
        last.fx, last.param = "jump", jump
    return Pattern(ROWS, t)


def _vibrato(cells):
    """Vibrato on the sustained rows of long notes (from the third row on)."""
    held = 0
    for c in cells:
        if c.note is not None:
            held = 0
        elif c.fx is None and c.vol is None:
            held += 1
            if held >= 3:
                c.fx, c.param = "vib", 0x34
    return cells


def patterns():
    groove = "k.h.s.h.k.k.s.h." * 3 + "k.h.s.h.k.s.s.ss"
    verse = ["Dm", "A#", "F", "C"]
    bridge = ["Gm", "A#", "F", "C"]
    pats = [pattern(verse, None, "h.h.h.h.h.h.h.h." * 3 + "h.h.h.H.s.s.ssss", "long"),
            pattern(verse, "a1", groove),
            pattern(verse, "a2", groove),
            pattern(bridge, "b", groove),
            pattern(verse, "a2", groove, jump=1)]
    for p in pats:
        if 2 in p.tracks:
            _vibrato(p.tracks[2])
    return pats


def build():
    return Song(title=TITLE, channels=4, speed=6, tempo=125, instruments=instruments(),
                patterns=patterns(), orders=[0, 1, 2, 3, 1, 4])
