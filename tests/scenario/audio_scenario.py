"""The theme is heard: capture what the headless output plays and look at it."""
import array
import os
import tempfile
import wave

from runner_session import Checks, ContentTree, run

c = Checks()

with ContentTree(theme=True) as tree:
    wav_path = os.path.join(tempfile.mkdtemp(prefix="artpack-wav-"), "out.wav")
    states = run(["advance 3000", "state", "click 711 243", "advance 1000", "state"], tree.path,
                 extra=["--capture-wav", wav_path])
    with wave.open(wav_path, "rb") as w:
        c.eq("rate", w.getframerate(), 44100)
        c.eq("channels", w.getnchannels(), 2)
        frames = w.getnframes()
        samples = array.array("h", w.readframes(frames))
    # The clock advanced 4 s: exactly that many frames were rendered.
    c.eq("frames rendered", frames, 4 * 44100)
    first = samples[: 3 * 44100 * 2]
    rms = (sum(s * s for s in first[::7]) / len(first[::7])) ** 0.5
    c.true(f"theme audible (rms {rms:.0f})", rms > 300)
    # After Stop the output is silent.
    tail = samples[-44100:]
    c.eq("silent after stop", max(abs(s) for s in tail), 0)
    c.eq("stopped", states[1]["CurrentHandleActive"], False)

c.done()
