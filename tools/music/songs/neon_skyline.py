"""kryla - neon skyline: the release's main theme (XM, 120 BPM, A minor).

Intro, verse, answer, chorus, second chorus, breakdown, and the two choruses
again with the lead in thirds; the song loops back to the verse. One pattern
is four bars of sixteenth-note rows.
"""
import synth
from notation import track, hits, delay_cells, note_number
from song import Song, Pattern, Instrument, Envelope, Cell

TITLE = "kryla - neon skyline"
ROWS = 64

# chord name -> (bass root, pad voicing)
CHORDS = {
    "Am": ("A-2", ("A-3", "C-4", "E-4")),
    "F":  ("F-2", ("A-3", "C-4", "F-4")),
    "C":  ("C-3", ("G-3", "C-4", "E-4")),
    "G":  ("G-2", ("G-3", "B-3", "D-4")),
    "Em": ("E-2", ("G-3", "B-3", "E-4")),
    "E":  ("E-2", ("G#3", "B-3", "E-4")),
}
VERSE = ["Am", "F", "C", "G"]
CHORUS1 = ["F", "G", "Em", "Am"]
CHORUS2 = ["F", "G", "C", "E"]

MELODY = {
    "verse1": ["A-4*3 C-5*3 E-5*2 D-5*4 C-5*2 B-4*2", "C-5*6 A-4*2 F-4*4 ^*4",
               "G-4*3 C-5*3 E-5*2 G-5*4 E-5*2 D-5*2", "D-5*6 B-4*2 G-4*4 ^*4"],
    "verse2": ["A-4*3 C-5*3 E-5*2 A-5*4 G-5*2 E-5*2", "F-5*6 E-5*2 C-5*4 A-4*4",
               "G-4*2 A-4*2 C-5*2 E-5*2 G-5*3 E-5*3 C-5*2", "D-5*10 B-4*2 ^*4"],
    "chorus1": ["A-5*6 G-5*2 A-5*4 C-6*4", "B-5*6 A-5*2 G-5*4 D-5*4",
                "E-5*6 G-5*2 B-5*4 A-5*2 G-5*2", "A-5*12 ^*4"],
    "chorus2": ["A-5*6 G-5*2 A-5*4 C-6*4", "D-6*6 C-6*2 B-5*4 G-5*4",
                "C-6*6 B-5*2 G-5*4 E-5*4", "G#5*6 B-5*2 E-5*6 ^*2"],
    "break": ["E-5*16", "F-5*8 E-5*8", "E-5*8 G-5*8", "D-5*12 ^*4"],
}

# instrument numbers
KICK, SNARE, CHAT, OHAT, CLAP, BASS, PLUCK, LEAD, PAD, CRASH = range(1, 11)
KIT = {"k": (60, KICK, 64), "s": (60, SNARE, 58), "a": (60, SNARE, 26), "b": (60, SNARE, 34),
       "c": (60, SNARE, 42), "p": (60, CLAP, 56), "h": (60, CHAT, 22), "H": (60, CHAT, 30),
       "o": (60, OHAT, 30), "x": (60, CRASH, 34)}
# channels
CH_KICK, CH_SNARE, CH_HAT, CH_BASS, CH_ARP, CH_LEAD, CH_ECHO, CH_PAD = 0, 1, 2, 3, 4, 5, 6, 7


def instruments():
    sr = 22050
    return [
        Instrument(synth.drum("kick", synth.kick(sr), sr)),
        Instrument(synth.drum("snare", synth.snare(sr), sr)),
        Instrument(synth.drum("closed hat", synth.hat(sr, 0.08, 0.018, seed=3), sr, pan=150)),
        Instrument(synth.drum("open hat", synth.hat(sr, 0.3, 0.09, seed=7), sr, pan=150)),
        Instrument(synth.drum("clap", synth.clap(sr), sr, pan=118)),
        Instrument(synth.pitched("bass", synth.oscillators(128, [(1, 1.0, 0)], "saw", hc=6.0, q=1.1),
                                 128, volume=64),
                   Envelope([(0, 64), (8, 50), (48, 40)], 2), fadeout=4000),
        Instrument(synth.pluck("pluck", 64, 48, "saw", 20.0, 2.5, 6.0, q=1.6, pan=96),
                   Envelope([(0, 64), (6, 34), (20, 12), (44, 0)]), fadeout=0),
        Instrument(synth.pitched("lead", synth.oscillators(64 * 64, [(64, 1.0, 0), (65, 0.6, 1500)],
                                                           ("pulse", 0.3), hc=9.0, q=1.3), 64),
                   Envelope([(0, 64), (4, 56), (48, 46)], 2), fadeout=1800,
                   vibrato=(0, 40, 4, 10)),
        Instrument(synth.pad("pad", 64, 128, 1, "saw", hc=5.0),
                   Envelope([(0, 12), (10, 64), (120, 48)], 2), fadeout=700),
        Instrument(synth.drum("crash", synth.hat(sr, 1.6, 0.5, seed=9, cutoff=4000.0), sr, pan=100)),
    ]


def bass_bar(chord, style):
    root = CHORDS[chord][0]
    up = root[:2] + str(int(root[2]) + 1)
    if style == "eighths":
        return f"{root}/v46*2 {up}/v36*2 " * 4
    if style == "sync":
        return f"{root}/v48*3 {root}/v40*3 {up}/v36*2 {root}/v46*3 {root}/v38*3 {up}/v36*2"
    return f"{root}/v44*14 ^*2"


def arp_bar(chord, vol):
    tones = list(CHORDS[chord][1])
    tones = [t[:2] + str(int(t[2]) + 1) for t in tones]
    tones.append(tones[0][:2] + str(int(tones[0][2]) + 1))
    order = [0, 1, 2, 3, 1, 2, 3, 2] * 2
    return " ".join(f"{tones[i]}/v{vol if k % 2 == 0 else vol - 8}" for k, i in enumerate(order))


def harmony_note(note, chord):
    """The highest tone of the chord a third to a sixth under the melody note, so
    the second voice never rubs against the pad."""
    tones = {note_number(t) % 12 for t in CHORDS[chord][1]}
    return next(note - d for d in range(3, 10) if (note - d) % 12 in tones)


def harmony_cells(cells, chords, vol):
    out = []
    for row, c in enumerate(cells):
        h = Cell(c.note, c.ins, c.vol, c.fx, c.param)
        if c.note is not None and c.note >= 0:
            h.note, h.vol = harmony_note(c.note, chords[row // 16]), vol
            h.fx, h.param = "pan", 0x50
        out.append(h)
    return out


def section(chords, lead=None, bass="eighths", arp=(32, 32, 32, 32), drums=None, pad_vol=22,
            harmony=False):
    t = {}
    t[CH_BASS] = track(" ".join(bass_bar(c, bass) for c in chords), BASS, ROWS) if bass else []
    t[CH_ARP] = track(" ".join(arp_bar(c, v) for c, v in zip(chords, arp)), PLUCK, ROWS) if arp else []
    for k in range(3):
        t[CH_PAD + k] = track(" ".join(f"{CHORDS[c][1][k]}/v{pad_vol}*16" for c in chords), PAD, ROWS)
    if lead:
        cells = track(" ".join(MELODY[lead]), LEAD, ROWS)
        for c in cells:
            if c.note is not None and c.note >= 0:
                c.vol = 50
        t[CH_LEAD] = cells
        if harmony:  # the last chorus sings in thirds instead of echoing
            t[CH_ECHO] = harmony_cells(cells, chords, 34)
        else:
            t[CH_ECHO] = delay_cells(cells, 3, vol=18, fx="pan", param=0xD0)
    if drums:
        for ch, steps in zip((CH_KICK, CH_SNARE, CH_HAT), drums):
            t[ch] = hits(steps, KIT)
    return Pattern(ROWS, t)


FOUR = "k...k...k...k..."
HATS = "h.o.h.o.h.o.h.oH"
DRUMS = {  # (kick, snare/clap, hats), one character a row
    "intro": ("." * 64, "." * 48 + "....a...a.a.abbc",
              "." * 32 + "h.h.h.h.h.h.h.h." + "h.h.h.h.h.h.hHHH"),
    "verse": (FOUR * 4, "....s.......s..." * 3 + "....s.......s.bc", HATS * 4),
    "chorus": (FOUR * 3 + "k...k...k.k.k...",
               "x...p.......p..." + "....p.......p..." * 2 + "....p...s.b.cbcs",
               "hHo.hHo.hHo.hHoH" * 4),
    "break": ("k.......k......." * 3 + "k...k...k...k.kk", "." * 48 + "..a...b...b.cccs",
              "....h.......h..." * 4),
}
# name: (chords, melody, bass style, arp volumes per bar, drums, pad volume, harmony)
SECTIONS = {
    "intro": (VERSE, None, None, (18, 24, 30, 36), "intro", 18, False),
    "verse1": (VERSE, "verse1", "eighths", (32, 32, 32, 32), "verse", 22, False),
    "verse2": (VERSE, "verse2", "eighths", (32, 32, 32, 32), "verse", 22, False),
    "chorus1": (CHORUS1, "chorus1", "sync", (36, 36, 36, 36), "chorus", 25, False),
    "chorus2": (CHORUS2, "chorus2", "sync", (36, 36, 36, 36), "chorus", 25, False),
    "break": (VERSE, "break", "long", (26, 30, 34, 38), "break", 20, False),
    "chorus1h": (CHORUS1, "chorus1", "sync", (36, 36, 36, 36), "chorus", 25, True),
    "chorus2h": (CHORUS2, "chorus2", "sync", (36, 36, 36, 36), "chorus", 25, True),
}
# played in this order; the song then loops back to the first verse
ORDER = ["intro", "verse1", "verse2", "chorus1", "chorus2", "break", "chorus1h", "chorus2h"]


def intro_bass():
    """The bass joins for the second half of the intro."""
    return ".*32 " + " ".join(bass_bar(c, "eighths") for c in VERSE[2:])


def patterns():
    pats = []
    for name in ORDER:
        chords, lead, bass, arp, drums, pad_vol, harmony = SECTIONS[name]
        pat = section(chords, lead, bass, arp, DRUMS[drums], pad_vol, harmony)
        if name == "intro":
            pat.tracks[CH_BASS] = track(intro_bass(), BASS, ROWS)
        pats.append(pat)
    return pats


def build():
    return Song(title=TITLE, channels=10, speed=6, tempo=120, instruments=instruments(),
                patterns=patterns(), orders=list(range(len(ORDER))), restart=1)
