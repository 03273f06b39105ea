"""Renders note events straight to 44.1 kHz stereo audio (for the MP3), with
band-limited oscillators, filter and amplitude envelopes, a ping-pong delay and
a small reverb.

Reproducible bit for bit like synth.py: sines come from one table, phases are
32-bit integer accumulators, recursions run block-wise with plain arithmetic.
"""
import numpy as np
import synth

SR = 44100
_BITS = 14
_TABLE = synth.sine_table(1 << _BITS)
_MASK = np.uint64(0xFFFFFFFF)


def hz(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def adsr(n, attack, decay, sustain, release, gate):
    """Linear ADSR over n samples; gate = samples before the release starts."""
    env = np.empty(n)
    a, d = max(1, int(attack * SR)), max(1, int(decay * SR))
    r = max(1, int(release * SR))
    i = np.arange(n, dtype=float)
    env[:] = sustain
    env = np.where(i < a, i / a, env)
    env = np.where((i >= a) & (i < a + d), 1.0 - (1.0 - sustain) * (i - a) / d, env)
    level_at_gate = env[min(gate, n - 1)]
    env = np.where(i >= gate, level_at_gate * np.maximum(0.0, 1.0 - (i - gate) / r), env)
    return env


def phase(freq, n, vib_depth=0.0, vib_rate=5.0, vib_delay=0.0):
    """Integer phase (32-bit fraction of a cycle) per sample, with optional delayed vibrato."""
    if vib_depth:
        t = np.arange(n)
        vib_idx = (t * int(round(vib_rate / SR * (1 << _BITS)))) % (1 << _BITS)
        ramp = np.minimum(1.0, np.maximum(0.0, (t / SR - vib_delay) / 0.3))
        f = freq * (1.0 + vib_depth * ramp * _TABLE[vib_idx])
        inc = np.rint(f / SR * 2 ** 32).astype(np.uint64)
        return np.cumsum(inc) & _MASK
    inc = np.uint64(int(round(freq / SR * 2 ** 32)))
    return (np.arange(n, dtype=np.uint64) * inc) & _MASK


def _weights(freq, cutoff, q, shape):
    highest = min(SR / 2.2, 12000.0, 6.0 * float(np.max(cutoff)))  # far above the cutoff adds nothing
    for h in range(1, max(1, int(highest / freq)) + 1):
        if shape == "square" and h % 2 == 0:
            continue
        r = (h * freq) / cutoff
        yield h, 1.0 / np.sqrt((1.0 - r * r) ** 2 + (r / q) ** 2) / h


def saw(ph, freq, cutoff, q=0.8, shape="saw"):
    """Band-limited saw (or square) from phase ph through a low-pass whose cutoff
    (Hz, a number or one value per sample) may move. A fixed cutoff reads one
    cycle from a wavetable; a moving one sums the harmonics sample by sample."""
    ph32 = ph.astype(np.uint32)
    if np.ndim(cutoff) == 0:
        size_bits = 12
        cycle = np.zeros(1 << size_bits)
        k = np.arange(1 << size_bits, dtype=np.int64)
        for h, w in _weights(freq, cutoff, q, shape):
            cycle += w * _TABLE[(k * h << (_BITS - size_bits)) & ((1 << _BITS) - 1)]
        cycle = np.append(cycle, cycle[0])
        pos = ph32 >> np.uint32(32 - size_bits)
        frac = (ph32 & np.uint32((1 << (32 - size_bits)) - 1)) * (1.0 / (1 << (32 - size_bits)))
        return cycle[pos] + (cycle[pos + 1] - cycle[pos]) * frac
    out = np.zeros(len(ph))
    for h, w in _weights(freq, cutoff, q, shape):
        idx = (ph32 * np.uint32(h)) >> np.uint32(32 - _BITS)
        out += w * _TABLE[idx]
    return out


def comb_feedback(x, delay, gain):
    """y[n] = x[n] + gain*y[n-delay], computed a delay-sized block at a time."""
    y = np.array(x, dtype=float)
    for start in range(delay, len(y), delay):
        end = min(start + delay, len(y))
        y[start:end] += gain * y[start - delay:end - delay]
    return y


def allpass(x, delay, gain):
    """Schroeder all-pass: y[n] = -g*x[n] + x[n-D] + g*y[n-D]."""
    y = -gain * np.asarray(x, dtype=float)
    y[delay:] += x[:-delay]
    for start in range(delay, len(y), delay):
        end = min(start + delay, len(y))
        y[start:end] += gain * y[start - delay:end - delay]
    return y


def reverb(x, seed_delays=(1557, 1617, 1491, 1422), decay=0.78):
    """A small Schroeder reverb (mono in, mono out)."""
    wet = sum(comb_feedback(x, d, decay) for d in seed_delays) * 0.25
    for d, g in ((225, 0.6), (556, 0.6)):
        wet = allpass(wet, d, g)
    return wet


def pingpong(left, right, delay, feedback):
    """Stereo ping-pong echo of a mono source fed into the left side."""
    l_out, r_out = np.zeros(len(left)), np.zeros(len(left))
    src = np.array(left, dtype=float)
    for k in range(1, 6):
        shift = k * delay
        if shift >= len(src):
            break
        gain = feedback ** k
        target = r_out if k % 2 else l_out
        target[shift:] += gain * src[:-shift]
    return left + l_out, right + r_out


def soft_clip(x):
    """tanh's Pade approximant, clamped: gentle saturation in plain arithmetic."""
    x = np.clip(x, -3.0, 3.0)
    return x * (27.0 + x * x) / (27.0 + 9.0 * x * x)


def place(buf, start, sound):
    """Mixes sound into buf at start, wrapping around the end (a seamless loop)."""
    n = len(buf)
    pos = 0
    while pos < len(sound):
        at = (start + pos) % n
        take = min(len(sound) - pos, n - at)
        buf[at:at + take] += sound[pos:pos + take]
        pos += take


def loop_effect(dry, effect, passes=3):
    """Runs an effect over the loop played `passes` times and keeps the last pass,
    so its tail carries over the loop point like a looping record."""
    n = len(dry)
    wet = effect(np.tile(dry, passes))
    return tuple(w[-n:] for w in wet) if isinstance(wet, tuple) else wet[-n:]
