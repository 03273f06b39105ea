"""Sample synthesis for the modules and the MP3.

Everything is reproducible bit for bit: noise comes from our own generator and
every transcendental value comes from Python's math module (numpy only adds,
multiplies and indexes), so no CPU-specific vector maths can change a sample.
"""
import math
import numpy as np
from song import Sample

C4 = 440.0 * 2.0 ** (-9.0 / 12.0)


class Noise:
    """xorshift32 white noise in -1..1; the same seed gives the same stream anywhere."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 1) & 0xFFFFFFFF or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x / 2147483648.0 - 1.0

    def block(self, n):
        return np.array([self.next() for _ in range(n)])


def sine_table(n):
    return np.array([math.sin(2.0 * math.pi * i / n) for i in range(n)])


def exp_curve(n, tau, start=1.0, end=0.0):
    """end + (start-end)*exp(-i/tau) for i in 0..n-1 (tau in samples)."""
    return np.array([end + (start - end) * math.exp(-i / tau) for i in range(n)])


def lowpass_weight(h, hc, q=0.707):
    """Magnitude of a two-pole resonant low-pass at harmonic h with cutoff harmonic hc."""
    r = h / hc
    return 1.0 / math.sqrt((1.0 - r * r) ** 2 + (r / q) ** 2)


def normalize(x, peak=0.97):
    m = float(np.max(np.abs(x)))
    return x * (peak / m) if m > 0 else x


# ---------------------------------------------------------------- oscillators

def oscillators(length, voices, shape="saw", hc=None, q=0.707, hmax=None, hc_curve=None):
    """Band-limited oscillators whose cycles fit a whole number of times in
    `length` samples, so the result loops seamlessly.

    voices: [(cycles, amplitude, phase_offset_samples)]. shape: "saw", "square"
    or ("pulse", duty). hc: low-pass cutoff in harmonics of the base voice;
    hc_curve: per-sample cutoff array (a filter sweep) instead of a fixed hc.
    """
    table = sine_table(length)
    idx = np.arange(length, dtype=np.int64)
    out = np.zeros(length)
    base = voices[0][0]
    for cycles, amp, phase in voices:
        period = length / cycles
        top = hmax or int(period / 4)  # keep room for transposing up two octaves
        for h in range(1, top + 1):
            if shape == "square" and h % 2 == 0:
                continue
            rel = h * cycles / base
            if hc_curve is not None:
                w = np.array([lowpass_weight(rel, c, q) for c in hc_curve]) if rel > 1 else 1.0
            else:
                w = lowpass_weight(rel, hc, q) if hc else 1.0
            step = h * cycles
            wave = table[(step * (idx + phase)) % length]
            if isinstance(shape, tuple):  # pulse = saw minus a shifted saw
                shift = int(round(shape[1] * period))
                wave = wave - table[(step * (idx + phase - shift)) % length]
            out += (amp / h) * w * wave
    return out


def pitched(name, data, period, loop_start=None, loop_len=None, volume=64, pan=128):
    """A pitched sample whose waveform repeats every `period` samples."""
    data = normalize(np.asarray(data, dtype=float))
    if loop_start is None:
        loop_start, loop_len = 0, len(data)
    return Sample(name, data, C4 * period, loop_start, loop_len or 0, volume, pan)


def pad(name, period=64, cycles=128, detune=1, shape="saw", hc=6.0, attack=0,
        volume=64, pan=128):
    """Detuned chorus of three oscillators (cycles-d, cycles, cycles+d) over one
    loop; an optional baked-in attack of `attack` loops precedes the loop."""
    length = period * cycles
    voices = [(cycles, 1.0, 0), (cycles - detune, 0.8, length // 3),
              (cycles + detune, 0.8, (2 * length) // 3)]
    loop = oscillators(length, voices, shape, hc=hc)
    if attack:
        n = attack * length
        ramp = np.array([math.sin(0.5 * math.pi * i / n) ** 2 for i in range(n)])
        data = np.concatenate([np.tile(loop, attack) * ramp, loop])
        return pitched(name, data, period, n, length, volume, pan)
    return pitched(name, loop, period, 0, length, volume, pan)


def pluck(name, period=64, cycles=48, shape="saw", hc_start=16.0, hc_end=2.0,
          tau_cycles=8.0, q=1.2, volume=64, pan=128):
    """Saw through a closing resonant filter; the last cycle loops, so an
    envelope or the next note decides how long it sounds."""
    length = period * cycles
    sweep = exp_curve(length, tau_cycles * period, hc_start, hc_end)
    data = oscillators(length, [(cycles, 1.0, 0)], shape, q=q, hc_curve=sweep)
    return pitched(name, data, period, length - period, period, volume, pan)


# ---------------------------------------------------------------- drums

def _onepole(x, a):
    """y[n] = y[n-1] + a*(x[n]-y[n-1]): low-pass, a in 0..1."""
    y, s = [], 0.0
    for v in x:
        s += a * (v - s)
        y.append(s)
    return np.array(y)


def _cutoff(fc, sr):
    return 1.0 - math.exp(-2.0 * math.pi * fc / sr)


def kick(sr=22050, length=0.45, f_start=160.0, f_end=45.0, sweep=0.04, decay=0.16, click=0.3, seed=1):
    n = int(sr * length)
    noise = Noise(seed)
    out, phase = [], 0.0
    for i in range(n):
        t = i / sr
        f = f_end + (f_start - f_end) * math.exp(-t / sweep)
        phase += f / sr
        body = math.sin(2.0 * math.pi * phase) * math.exp(-t / decay)
        out.append(body + click * noise.next() * math.exp(-t / 0.003))
    return normalize(np.array(out))


def snare(sr=22050, length=0.3, tone=185.0, tone_decay=0.05, noise_decay=0.09, seed=2,
          brightness=5000.0):
    n = int(sr * length)
    noise = Noise(seed)
    raw = noise.block(n)
    lp = _onepole(raw, _cutoff(brightness, sr))
    hp = raw - _onepole(raw, _cutoff(1200.0, sr))
    out = []
    for i in range(n):
        t = i / sr
        body = math.sin(2.0 * math.pi * tone * t) * math.exp(-t / tone_decay)
        out.append(0.7 * body + (0.6 * lp[i] + 0.5 * hp[i]) * math.exp(-t / noise_decay))
    return normalize(np.array(out))


def hat(sr=22050, length=0.08, decay=0.02, seed=3, cutoff=7000.0):
    n = int(sr * length)
    raw = Noise(seed).block(n)
    hp = raw - _onepole(raw, _cutoff(cutoff, sr))
    env = np.array([math.exp(-(i / sr) / decay) for i in range(n)])
    return normalize(hp * env)


def clap(sr=22050, length=0.25, seed=4):
    n = int(sr * length)
    raw = Noise(seed).block(n)
    band = _onepole(raw - _onepole(raw, _cutoff(900.0, sr)), _cutoff(3500.0, sr))
    env = []
    for i in range(n):
        t = i / sr
        bursts = sum(math.exp(-(t - d) / 0.006) for d in (0.0, 0.011, 0.022) if t >= d)
        env.append(0.6 * bursts + math.exp(-t / 0.07))
    return normalize(band * np.array(env))


def drum(name, data, sr=22050, volume=64, pan=128):
    """A one-shot that plays at its natural speed on C-4."""
    return Sample(name, np.asarray(data, dtype=float), float(sr), 0, 0, volume, pan)


# ---------------------------------------------------------------- other voices

def bell(name, sr=22050, f0=C4 * 2, length=2.0, partials_=((1.0, 1.0, 1.0), (2.76, 0.5, 0.45),
         (5.40, 0.25, 0.25), (8.93, 0.12, 0.15)), volume=64, pan=128):
    """Inharmonic one-shot [(ratio, amplitude, decay seconds)] whose first
    partial is f0; its C4 rate is therefore sr*C4/f0."""
    n = int(sr * length)
    attack = np.minimum(1.0, np.arange(n) / (0.002 * sr))
    parts = [(f0 * r, a, exp_curve(n, d * sr) * attack) for r, a, d in partials_]
    return Sample(name, normalize(partials(n, sr, parts)), sr * C4 / f0, 0, 0, volume, pan)


def noise_loop(name, sr=22050, length=1.5, cutoff=900.0, seed=5, volume=64, pan=128):
    """Soft coloured noise that loops without a click: the tail is cross-faded
    into the head."""
    n = int(sr * length)
    fade = n // 4
    raw = Noise(seed).block(n + fade)
    x = _onepole(_onepole(raw, _cutoff(cutoff, sr)), _cutoff(cutoff, sr))
    ramp = np.arange(fade) / fade
    head = x[:fade] * ramp + x[n:n + fade] * (1.0 - ramp)
    data = np.concatenate([head, x[fade:n]])
    return Sample(name, normalize(data), float(sr), 0, n, volume, pan)


# ---------------------------------------------------------------- free-running partials

_TABLE_BITS = 12
_TABLE = sine_table(1 << _TABLE_BITS)


def partials(n, sr, parts):
    """Sum of sine partials [(freq, amp, envelope array or None)] over n samples,
    using 32-bit fixed-point phase accumulators (exact integer maths)."""
    i = np.arange(n, dtype=np.uint64)
    out = np.zeros(n)
    for f, amp, env in parts:
        if f >= sr / 2:
            continue
        inc = np.uint64(int(round(f / sr * 2 ** 32)))
        idx = ((i * inc) & np.uint64(0xFFFFFFFF)) >> np.uint64(32 - _TABLE_BITS)
        wave = amp * _TABLE[idx.astype(np.int64)]
        out += wave * env if env is not None else wave
    return out


def chord_stab(name, sr=22050, root=C4, intervals=(0, 3, 7, 10), length=0.6, harmonics=18,
               hc_start=14.0, hc_end=2.5, tau=0.08, decay=0.25, volume=64, pan=128):
    """A one-shot chord of filtered saws (a rave/breakbeat stab); its root sounds
    C4 when played at C-4."""
    n = int(sr * length)
    t_env = exp_curve(n, decay * sr)
    sweep = exp_curve(n, tau * sr, hc_start, hc_end)
    attack = np.minimum(1.0, np.arange(n) / (0.003 * sr))
    parts = []
    for iv in intervals:
        f = root * 2.0 ** (iv / 12.0)
        for h in range(1, harmonics + 1):
            w = np.array([lowpass_weight(h, c, 1.4) for c in sweep[::64]])
            w = np.repeat(w, 64)[:n]
            parts.append((f * h, 1.0 / h, w * t_env * attack))
    return Sample(name, normalize(partials(n, sr, parts)), float(sr), 0, 0, volume, pan)
