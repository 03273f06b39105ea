"""skyline radio: the main theme's verse and chorus as a synth-pop radio loop,
rendered straight to audio (44.1 kHz stereo) for the MP3.

It shares chords, melody, bass lines and drum patterns with neon_skyline; the
voices are richer than the module's samples: filter sweeps, detuned pads ducking
under the kick, a ping-pong delay on the lead and a small reverb. 16 bars at
120 BPM (32 s) that loop seamlessly: tails wrap around to the start.
"""
import numpy as np
import audio_render as ar
import synth
from notation import track, hits
from song import NOTE_OFF, NOTE_CUT
from songs import neon_skyline as theme

PARTS = ["verse1", "verse2", "chorus1", "chorus2h"]  # the second chorus in thirds
ROWS = 64 * len(PARTS)


def row_start(row):
    return row * ar.SR // 8  # a row is a sixteenth at 120 BPM: 5512.5 samples


def events(cells):
    """(row, midi note, length in rows) for every note; a note lasts to the next
    note or note off."""
    out, current = [], None
    for row, c in enumerate(cells + [type(cells[0])(note=NOTE_OFF)]):
        if c.note is None:
            continue
        if current:
            out.append((current[0], current[1], row - current[0]))
            current = None
        if c.note not in (NOTE_OFF, NOTE_CUT):
            current = (row, c.note, c.vol)
    return out


def whole(kind):
    """One voice's cells over the whole loop, from the theme's sections."""
    cells = []
    for part in PARTS:
        chords, lead, bass, arp, drums = theme.SECTIONS[part][:5]
        if kind == "lead":
            cells += track(" ".join(theme.MELODY[lead]))
        elif kind == "harmony":
            melody = track(" ".join(theme.MELODY[lead]))
            cells += theme.harmony_cells(melody, chords, 34) if theme.SECTIONS[part][6] else \
                track(".*64")
        elif kind == "bass":
            cells += track(" ".join(theme.bass_bar(c, bass) for c in chords))
        elif kind == "arp":
            cells += track(" ".join(theme.arp_bar(c, v) for c, v in zip(chords, arp)))
        elif kind == "chords":
            cells += [c for c in chords for _ in range(16)]
        else:
            cells += hits(theme.DRUMS[drums][kind], theme.KIT)
    return cells


class Voices:
    """Renders and caches one sound per (voice, note, length)."""

    def __init__(self):
        self.cache = {}

    def get(self, key, make):
        if key not in self.cache:
            self.cache[key] = make()
        return self.cache[key]

    def bass(self, note, rows):
        def make():
            gate = row_start(rows) - 200
            n = gate + int(0.06 * ar.SR)
            f = ar.hz(note)
            cutoff = synth.exp_curve(n // 32 + 1, 0.09 * ar.SR / 32, 1760.0, 260.0).repeat(32)[:n]
            return ar.saw(ar.phase(f, n), f, cutoff, 1.2) * ar.adsr(n, 0.004, 0.2, 0.6, 0.05, gate)
        return self.get(("bass", note, rows), make)

    def pluck(self, note):
        def make():
            n = int(0.35 * ar.SR)
            f = ar.hz(note)
            cutoff = synth.exp_curve(n // 32 + 1, 0.06 * ar.SR / 32, 4200.0, 500.0).repeat(32)[:n]
            return ar.saw(ar.phase(f, n), f, cutoff, 1.5) * ar.adsr(n, 0.002, 0.25, 0.0, 0.05, n)
        return self.get(("pluck", note), make)

    def lead(self, note, rows):
        def make():
            gate = row_start(rows) - 300
            n = gate + int(0.25 * ar.SR)
            f = ar.hz(note)
            ph1 = ar.phase(f, n, 0.006, 5.5, 0.35)
            ph2 = ar.phase(f * 1.004, n, 0.006, 5.5, 0.35)
            tone = ar.saw(ph1, f, 3200.0, 1.0) + 0.6 * ar.saw(ph2, f * 1.004, 2400.0, 1.0, "square")
            return tone * ar.adsr(n, 0.01, 0.25, 0.75, 0.22, gate)
        return self.get(("lead", note, rows), make)

    def pad(self, chord):
        """(left, right) for a bar of chord: three detuned saws per note, spread."""
        def make():
            n = row_start(16) + int(0.7 * ar.SR)
            left, right = np.zeros(n), np.zeros(n)
            for name in theme.CHORDS[chord][1]:
                f = ar.hz(track(name)[0].note)
                for detune, l_gain, r_gain in ((1.0, 0.7, 0.7), (1.0058, 1.0, 0.3), (0.9942, 0.3, 1.0)):
                    wave = ar.saw(ar.phase(f * detune, n), f * detune, 1500.0, 0.9)
                    left += l_gain * wave
                    right += r_gain * wave
            env = ar.adsr(n, 0.18, 0.6, 0.8, 0.6, row_start(16))
            return left * env, right * env
        return self.get(("pad", chord), make)


def drum_kit():
    sr = ar.SR
    return {theme.KICK: synth.kick(sr), theme.SNARE: synth.snare(sr), theme.CHAT: synth.hat(sr, 0.08, 0.018),
            theme.OHAT: synth.hat(sr, 0.3, 0.09, seed=7), theme.CLAP: synth.clap(sr),
            theme.CRASH: synth.hat(sr, 1.6, 0.5, seed=9, cutoff=4000.0)}


def render():
    n = row_start(ROWS)
    buses = {k: np.zeros(n) for k in ("kick", "snare", "hat_l", "hat_r", "bass", "arp", "lead",
                                      "harmony", "pad_l", "pad_r")}
    v = Voices()
    kit = drum_kit()
    for kind, names in ((0, ("kick",)), (1, ("snare",)), (2, ("hat_l", "hat_r"))):
        for row, c in enumerate(whole(kind)):
            if c.note is None:
                continue
            sound = kit[c.ins] * (c.vol / 64.0)
            for k, bus in enumerate(names):
                ar.place(buses[bus], row_start(row) + 40 * k, sound)  # a small offset spreads the hats
    for row, note, rows in events(whole("bass")):
        ar.place(buses["bass"], row_start(row), v.bass(note, rows))
    for row, c in enumerate(whole("arp")):
        ar.place(buses["arp"], row_start(row), v.pluck(c.note) * (c.vol / 40.0))
    for row, note, rows in events(whole("lead")):
        ar.place(buses["lead"], row_start(row), v.lead(note, rows))
    for row, note, rows in events(whole("harmony")):
        ar.place(buses["harmony"], row_start(row), v.lead(note, rows))
    for bar, chord in enumerate(whole("chords")[::16]):
        left, right = v.pad(chord)
        ar.place(buses["pad_l"], row_start(16 * bar), left)
        ar.place(buses["pad_r"], row_start(16 * bar), right)

    # the pads duck under every beat, as if side-chained to the kick
    beat = row_start(4)
    duck = np.ones(n)
    for start in range(0, n, beat):
        k = np.arange(min(beat, n - start))
        duck[start:start + len(k)] = 0.35 + 0.65 * np.minimum(1.0, k / (0.22 * ar.SR))
    pad_l, pad_r = buses["pad_l"] * duck, buses["pad_r"] * duck

    echo_l, echo_r = ar.loop_effect(buses["lead"], lambda x: ar.pingpong(x, x, row_start(3), 0.38))
    send = (0.35 * (pad_l + pad_r) + 0.5 * buses["lead"] + 0.4 * buses["harmony"]
            + 0.4 * buses["snare"] + 0.2 * buses["arp"])
    room_l = ar.loop_effect(send, ar.reverb)
    room_r = ar.loop_effect(send, lambda x: ar.reverb(x, (1640, 1580, 1514, 1445)))

    mix = [  # (source left, source right, gain left, gain right)
        (buses["kick"], buses["kick"], 0.95, 0.95),
        (buses["snare"], buses["snare"], 1.5, 1.5),
        (buses["hat_l"], buses["hat_r"], 0.6, 0.45),
        (buses["bass"], buses["bass"], 0.32, 0.32),
        (buses["arp"], buses["arp"], 0.17, 0.09),
        (echo_l, echo_r, 0.2, 0.2),
        (buses["harmony"], buses["harmony"], 0.25, 0.4),
        (pad_l, pad_r, 0.1, 0.1),
        (room_l, room_r, 0.07, 0.07),
    ]
    left = sum(gl * sl for sl, _, gl, _ in mix)
    right = sum(gr * sr for _, sr, _, gr in mix)
    stereo = np.stack([left, right], axis=1)
    stereo = ar.soft_clip(1.6 * stereo / float(np.max(np.abs(stereo))))  # a little glue and loudness
    return stereo * (0.89 / float(np.max(np.abs(stereo))))


def build():
    return render()
