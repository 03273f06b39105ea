"""Pause, resume, a track change and Stop, clicked on the player, do not click: over the few
milliseconds where each takes effect, no step from one sample to the next is larger than the
largest step of the music itself around it (the 50 ms before and after). The player's engine
calls stay what they were. (At the track change the new tune's own onset fills the window; the
engine's declick test covers that change with tunes that start softly.)"""
import array
import os
import shutil
import tempfile
import wave

from runner_session import Checks, ContentTree, ROOT, run

PAUSE, STOP, NEXT = "click 702 243", "click 713 243", "click 729 243"
RATE = 44100
# (what, command, clock in ms when it happens, engine calls it makes)
EVENTS = [
    ("pause", PAUSE, 2003, ["BASS_ChannelStop"]),
    ("resume", PAUSE, 2507, ["BASS_ChannelPlay"]),
    ("track change", NEXT, 3211, ["BASS_MusicFree", "BASS_StreamFree", "BASS_MusicLoad",
                                  "BASS_ChannelSetAttributes", "BASS_ChannelSetAttributes",
                                  "BASS_ChannelPlay"]),
    ("stop", STOP, 4113, ["BASS_ChannelStop", "BASS_ChannelStop", "BASS_ChannelSetPosition",
                          "BASS_ChannelSetPosition"]),
]
END_MS = 4600
FADE_MS = 6     # where an event's fade (or its click) lies
AROUND_MS = 50  # the music before and after it

c = Checks()

with ContentTree(theme=True) as tree:
    # The theme and the module after it in the music list (zq_main.xm is the last entry, so
    # Next wraps round to the first: night_drive.s3m).
    shutil.copy(os.path.join(ROOT, "content", "Artpack", "Music", "night_drive.s3m"),
                os.path.join(tree.path, "Artpack", "Music", "night_drive.s3m"))
    wav_path = os.path.join(tempfile.mkdtemp(prefix="artpack-declick-"), "out.wav")
    commands, now = ["state"], 0
    for _, command, at, _ in EVENTS:
        commands += [f"advance {at - now}", command, "state"]
        now = at
    commands += [f"advance {END_MS - now}", "state"]
    states = run(commands, tree.path, extra=["--capture-wav", wav_path])
    with wave.open(wav_path, "rb") as w:
        samples = array.array("h", w.readframes(w.getnframes()))

    def steps(from_frame, to_frame):
        """The largest sample-to-sample step in either channel over the frames given."""
        a, b = max(from_frame, 1), min(to_frame, len(samples) // 2)
        return max((abs(samples[2 * i + ch] - samples[2 * i - 2 + ch]) for i in range(a, b) for ch in (0, 1)),
                   default=0)

    ms = RATE // 1000  # whole frames a millisecond, for the spans around an event
    for what, _, at, _ in EVENTS:
        f = at * RATE // 1000
        # A cut shows on the boundary itself; a fade spreads over the next 5 ms.
        at_event = steps(f - 1, f + FADE_MS * ms)
        music = max(steps(f - AROUND_MS * ms, f - 1), steps(f + FADE_MS * ms, f + (FADE_MS + AROUND_MS) * ms))
        print(f"{what} at {at} ms: largest step {at_event}, the music around it {music}")
        c.true(f"{what}: step {at_event} above the music's own {music}", 0 < music and at_event <= music)
    for (what, _, _, calls), state in zip(EVENTS, states[1:]):
        c.eq(f"{what}: engine calls", [call["op"] for call in state["engineCalls"]], calls)
    c.eq("silent after the stop's fade", max(abs(s) for s in samples[(4113 + FADE_MS) * 2 * RATE // 1000:]), 0)

c.done()
