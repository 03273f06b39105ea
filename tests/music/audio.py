"""Small audio helpers for the music checks: WAV reading, levels, pitch."""
import wave
import numpy as np


def read_wav(path):
    """(samples as float array [frames, channels] in -1..1, sample rate)."""
    with wave.open(path) as w:
        if w.getsampwidth() != 2:
            raise ValueError(f"{path}: expected 16-bit PCM")
        frames = w.readframes(w.getnframes())
        x = np.frombuffer(frames, dtype="<i2").reshape(-1, w.getnchannels())
        return x / 32768.0, w.getframerate()


def window_rms(mono, rate, seconds):
    """RMS of consecutive windows of the given length (the last partial one dropped)."""
    n = int(rate * seconds)
    count = len(mono) // n
    if count == 0:
        return np.array([])
    blocks = mono[:count * n].reshape(count, n)
    return np.sqrt((blocks ** 2).mean(axis=1))


def dominant_frequency(mono, rate):
    """Frequency of the strongest spectral peak (Hann window, parabolic interpolation)."""
    n = len(mono)
    spec = np.abs(np.fft.rfft(mono * np.hanning(n)))
    spec[:int(20 * n / rate)] = 0  # ignore DC and rumble
    k = int(np.argmax(spec))
    if 0 < k < len(spec) - 1:
        a, b, c = np.log(spec[k - 1:k + 2] + 1e-12)
        k = k + 0.5 * (a - c) / (a - 2 * b + c)
    return k * rate / n


def level_report(x, rate):
    """dict with peak, overall RMS in dBFS, and the quietest 2-second window."""
    mono = x.mean(axis=1)
    rms = float(np.sqrt((mono ** 2).mean()))
    windows = window_rms(mono, rate, 2.0)
    return {"peak": float(np.abs(x).max()),
            "rms_db": 20 * np.log10(max(rms, 1e-9)),
            "quietest_2s_db": 20 * np.log10(max(float(windows.min()), 1e-9)) if len(windows) else -180.0,
            "clipped": int((np.abs(x) >= 0.999).sum())}
