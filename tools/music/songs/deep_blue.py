"""kryla - deep blue: an ambient piece (IT, 90 BPM, D dorian).

Slow pad chords that cross-fade between two groups of four channels, a low
sine drone, a glassy bell melody with its echo and a soft noise wash.
"""
import synth
from notation import track, delay_cells
from song import Song, Pattern, Instrument, Cell

TITLE = "kryla - deep blue"
ROWS = 64
PAD, DRONE, BELL, WASH = range(1, 5)
HALF = 32  # rows per chord

CHORDS = {"Dm9": ("D-2", ("D-3", "A-3", "E-4", "F-4")),
          "Bbmaj7": ("A#1", ("A#2", "F-3", "A-3", "D-4")),
          "Fmaj7": ("F-2", ("F-3", "C-4", "E-4", "A-4")),
          "Cadd9": ("C-2", ("C-3", "G-3", "D-4", "E-4")),
          "Gm9": ("G-1", ("G-2", "D-3", "A-3", "A#3"))}
PROGRESSION = ["Dm9", "Bbmaj7", "Fmaj7", "Cadd9", "Dm9", "Gm9", "Bbmaj7", "Cadd9"]
BELLS = [
    "A-5*6 .*2 F-5*4 E-5*4 D-5*8 .*8",
    "C-6*4 A-5*4 F-5*8 .*4 G-5*4 A-5*8",
    "E-5*8 G-5*4 A-5*4 C-6*8 .*8",
    "D-6*6 C-6*2 A-5*8 G-5*8 E-5*8",
    "F-5*8 .*4 E-5*4 D-5*8 A-5*8",
    "A#5*6 A-5*2 G-5*8 D-5*16",
    "F-5*4 A-5*4 C-6*8 A-5*8 .*8",
    "G-5*8 E-5*8 D-5*16",
]
PAD_VOL = 30


def instruments():
    return [
        Instrument(synth.pad("deep pad", 64, 128, 1, "saw", hc=2.5, attack=2)),
        Instrument(synth.pitched("sine drone", synth.oscillators(256, [(4, 1.0, 0)], "saw",
                                                                 hmax=2, hc=1.2), 64)),
        Instrument(synth.bell("glass bell", 22050, synth.C4 * 2, 2.5,
                              ((1.0, 1.0, 1.4), (2.0, 0.3, 0.8), (3.01, 0.12, 0.5),
                               (5.43, 0.08, 0.25)))),
        Instrument(synth.noise_loop("wash", 22050, 2.0, 700.0, seed=31)),
    ]


def patterns():
    pats = []
    for p in range(len(PROGRESSION) // 2):
        t = {ch: [Cell() for _ in range(ROWS)] for ch in range(12)}
        for half in range(2):
            idx = 2 * p + half
            chord = PROGRESSION[idx]
            row = half * HALF
            on = 0 if idx % 2 == 0 else 4  # channel group that starts this chord
            off = 4 - on
            for k, note in enumerate(CHORDS[chord][1]):
                t[on + k][row] = track(f"{note}/v{PAD_VOL}", PAD)[0]
                # the old chord slides out as the new one swells: IT's fine slide
                # DF2 takes 2 off the volume once a row, 30 to 0 in 15 rows
                for r in range(row, row + 15):
                    t[off + k][r] = Cell(fx="volslide", param=0xF2)
            t[8][row] = track(f"{CHORDS[chord][0]}/v22", DRONE)[0]
        bells = track(BELLS[2 * p] + " " + BELLS[2 * p + 1], BELL, ROWS)
        for c in bells:
            if c.note is not None:
                c.vol = 44
        t[9] = bells
        t[10] = delay_cells(bells, 3, vol=18)
        if p == 0:
            t[11][0] = track("A-4/v18", WASH)[0]
        pats.append(Pattern(ROWS, t))
    return pats


def build():
    return Song(title=TITLE, channels=12, speed=6, tempo=90, instruments=instruments(),
                patterns=patterns(), orders=[0, 1, 2, 3],
                pans=[96, 112, 144, 160, 96, 112, 144, 160, 128, 150, 80, 128])
