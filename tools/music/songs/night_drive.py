"""kryla - night drive: a breakbeat loop (S3M, 132 BPM, F minor).

A chopped break on three drum channels, a sub bass, a rave chord stab, a
plucked arpeggio and a dark pad. The last pattern jumps back past the intro.
"""
import synth
from notation import track, hits
from song import Song, Pattern, Instrument

TITLE = "kryla - night drive"
ROWS = 64
KICK, SNARE, HAT, RIDE, SUB, STAB, PLUCK, PAD = range(1, 9)
KIT = {"k": (60, KICK, 64), "K": (60, KICK, 48), "s": (60, SNARE, 64), "g": (60, SNARE, 26),
       "h": (60, HAT, 32), "H": (60, HAT, 44), "r": (60, RIDE, 30)}
# chord: (sub root, stab note, pad notes). The stab is a minor-ninth chord; over
# Db and Eb it starts on the chord's third (Fm9 over Db, Gm9 over Eb), which turns
# them into major-ninth colours, and over Cm on its fifth.
CHORDS = {"Fm": ("F-2", "F-4", ("C-4", "G#4")), "Db": ("C#2", "F-4", ("C#4", "F-4")),
          "Eb": ("D#2", "G-4", ("D#4", "G-4")), "Cm": ("C-2", "G-4", ("C-4", "D#4"))}
PROGRESSION = ["Fm", "Db", "Eb", "Cm"]

# the break, one bar of sixteenths per line
AMEN_KICK = "k.k.......kk...."
AMEN_SNARE = "....s..g.g..s..g"
ALT_KICK = "k.k...K...k....."
ALT_SNARE = "....s..g.s.gs.ss"


def instruments():
    sr = 22050
    return [
        Instrument(synth.drum("kick", synth.kick(sr, 0.35, 180.0, 48.0, 0.03, 0.12, 0.35, seed=21), sr)),
        Instrument(synth.drum("snare", synth.snare(sr, 0.25, 200.0, 0.04, 0.08, seed=22,
                                                     brightness=7000.0), sr)),
        Instrument(synth.drum("hat", synth.hat(sr, 0.07, 0.015, seed=23, cutoff=8000.0), sr)),
        Instrument(synth.drum("ride", synth.hat(sr, 0.5, 0.18, seed=24, cutoff=5000.0), sr)),
        Instrument(synth.pitched("sub", synth.oscillators(128, [(1, 1.0, 0)], "saw", hc=1.6, q=0.8),
                                 128, volume=64)),
        Instrument(synth.chord_stab("stab", sr, intervals=(0, 3, 7, 10, 14), volume=64)),
        Instrument(synth.pluck("pluck", 64, 40, "square", 14.0, 2.0, 5.0, q=1.5)),
        Instrument(synth.pad("pad", 64, 128, 1, "saw", hc=3.0, attack=1, volume=64)),
    ]


def sub_bar(chord):
    r = CHORDS[chord][0]
    return f"{r}/v36*6 !*2 {r}/v30*3 {r}/v28*3 !*2"


def stab_bar(chord, busy):
    n = CHORDS[chord][1]
    if busy:
        return f"{n}/v64*3 {n}/v54*3 .*4 {n}/v60*2 .*4"
    return f"{n}/v56*16"


def pluck_bar(chord):
    root = CHORDS[chord][1]
    base = root[:2] + str(int(root[2]) + 1)
    a, b = CHORDS[chord][2]
    b5 = b[:2] + str(int(b[2]) + 1)
    return " ".join(f"{n}/v{v}" for n, v in zip([base, a, b5, a] * 4, [30, 20, 24, 18] * 4))


def pattern(drums=None, sub=True, stab="busy", pluck=False, pad=True, jump=None):
    t = {}
    if drums:
        for ch, steps in enumerate(drums):
            t[ch] = hits(steps, KIT)
    if sub:
        t[3] = track(" ".join(sub_bar(c) for c in PROGRESSION), SUB, ROWS)
    if stab:
        t[4] = track(" ".join(stab_bar(c, stab == "busy") for c in PROGRESSION), STAB, ROWS)
    if pluck:
        t[5] = track(" ".join(pluck_bar(c) for c in PROGRESSION), PLUCK, ROWS)
    if pad:
        for k in range(2):
            t[6 + k] = track(" ".join(f"{CHORDS[c][2][k]}/v22*16" for c in PROGRESSION), PAD, ROWS)
    if jump is not None:
        t[7][ROWS - 1].fx, t[7][ROWS - 1].param = "jump", jump
    return Pattern(ROWS, t)


def patterns():
    hats = "h.H.h.H.h.H.h.Hh" * 4
    ride = "r...r...r...r.r." * 4
    amen = (AMEN_KICK * 4, AMEN_SNARE * 3 + "....s.ss.sgss.ss", hats)
    alt = (AMEN_KICK + ALT_KICK + AMEN_KICK + ALT_KICK, (AMEN_SNARE + ALT_SNARE) * 2, ride)
    return [
        pattern((".." * 32, "." * 48 + "s...s...s.s.ssss", "." * 32 + hats[:32]), sub=False,
                stab="hold"),
        pattern(amen),
        pattern(amen, pluck=True),
        pattern(alt, stab="hold", pluck=True),
        pattern(amen, pluck=True, jump=1),
    ]


def build():
    return Song(title=TITLE, channels=8, speed=6, tempo=132, instruments=instruments(),
                patterns=patterns(), orders=[0, 1, 2, 3, 4],
                pans=[128, 112, 160, 128, 96, 170, 80, 176])
