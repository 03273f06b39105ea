"""The desktop's player controls through the runner's `media` command: each command must
leave exactly the state and the engine calls that a click on its button leaves, from the same
starting point (and a command that picks between buttons, the click it picks)."""
import os

from runner_session import ROOT, Checks, ContentTree, run

PROGRAM = os.path.join(ROOT, "content")
PLAY, PAUSE, STOP, NEXT, PREV = ("click 692 243", "click 702 243", "click 713 243",
                                 "click 729 243", "click 676 243")
SFX = "click 699 340"


def bar(x):
    """A click on the volume bar at its own X."""
    return f"click {650 + x} 256"


# (description, commands before, the clicks, the media command, a check of what it did)
CASES = [
    ("play while the theme plays", [], [PLAY], "media play",
     lambda s: s["Paused"] is False and s["CurrentHandleActive"]),
    ("play while paused resumes", [PAUSE], [PLAY], "media play",
     lambda s: s["Paused"] is False and s["CurrentHandleActive"]),
    ("pause while playing", [], [PAUSE], "media pause",
     lambda s: s["Paused"] is True and not s["CurrentHandleActive"]),
    ("pause while paused resumes", [PAUSE], [PAUSE], "media pause",
     lambda s: s["Paused"] is False and s["CurrentHandleActive"]),
    ("stop", [], [STOP], "media stop",
     lambda s: not s["CurrentHandleActive"] and s["Paused"] is False),
    ("next", [], [NEXT], "media next", lambda s: s["CurrentTrack"] == 0),
    ("previous", [], [PREV], "media previous", lambda s: s["CurrentTrack"] == 3),
    ("next with the music listed moves the selection", [SFX], [NEXT], "media next",
     lambda s: s["files"]["itemIndex"] == 0),
    ("previous with the music listed moves the selection", [SFX, NEXT], [PREV], "media previous",
     lambda s: s["files"]["itemIndex"] == 4),
    ("next onto the MP3 stream", [NEXT, NEXT, NEXT], [NEXT], "media next",
     lambda s: s["StreamHandle"] and not s["CurrentIsModule"]),
    ("next while paused keeps Paused", [PAUSE], [NEXT], "media next",
     lambda s: s["Paused"] is True and s["CurrentHandleActive"]),
    ("play after stop opens the track again", [STOP], [PLAY], "media play",
     lambda s: s["CurrentHandleActive"]),
    ("play after stop and pause resumes", [STOP, PAUSE], [PLAY], "media play",
     lambda s: s["CurrentHandleActive"] and s["Paused"] is False),
    ("play-pause while playing pauses", [], [PAUSE], "media play-pause",
     lambda s: s["Paused"] is True and not s["CurrentHandleActive"]),
    ("play-pause while paused plays", [PAUSE], [PLAY], "media play-pause",
     lambda s: s["Paused"] is False and s["CurrentHandleActive"]),
    ("play-pause after stop plays", [STOP], [PLAY], "media play-pause",
     lambda s: s["CurrentHandleActive"]),
    ("play-pause after stop and pause plays", [STOP, PAUSE], [PLAY], "media play-pause",
     lambda s: s["CurrentHandleActive"] and s["Paused"] is False),
    ("play-pause on a track changed while paused pauses it", [PAUSE, NEXT], [PAUSE, PAUSE],
     "media play-pause", lambda s: s["Paused"] is True and not s["CurrentHandleActive"]),
    ("play-pause on the stream pauses it", [NEXT, NEXT, NEXT, NEXT], [PAUSE], "media play-pause",
     lambda s: s["Paused"] is True and not s["CurrentHandleActive"]),
    ("volume half", [], [bar(50)], "media volume 0.5", lambda s: s["Volume"] == 50),
    ("volume nearly full", [], [bar(99)], "media volume 0.99", lambda s: s["Volume"] == 99),
    ("volume off", [], [bar(0)], "media volume 0", lambda s: s["Volume"] == 0),
    ("volume after a track change", [NEXT], [bar(30)], "media volume 0.3",
     lambda s: s["Volume"] == 30),
]



def compare(what, before, clicks, command, program=PROGRAM, calls=True):
    """The states after the clicks and after the command (at once and later), both runs
    started alike; the click's state is returned."""
    start = ["advance 1500", *[x for b in before for x in (b, "advance 300")], "state"]
    by_click = run(start + clicks + ["state", "advance 2500", "state"], program)
    by_media = run(start + [command, "state", "advance 2500", "state"], program)
    c.eq(f"{what}: the same start", by_media[0], by_click[0])
    c.eq(f"{what}: the click called the engine", bool(by_click[1]["engineCalls"]), calls)
    for n, when in ((1, "at once"), (2, "2.5 s later")):
        for key in sorted(set(by_click[n]) | set(by_media[n])):
            c.eq(f"{what}: {key} {when}", by_media[n].get(key), by_click[n].get(key))
    return by_click[1]


c = Checks()
for what, before, clicks, command, effect in CASES:
    c.true(f"{what}: the click did what it should", effect(compare(what, before, clicks, command)))

# While the error box is open it takes all input: the command does nothing, as the click.
with ContentTree(theme=True, gfx=["broken.png"]) as tree:
    for command, click in (("media play-pause", PAUSE), ("media stop", STOP),
                           ("media volume 0.2", bar(20))):
        s = compare(f"{command} under the error box", ["click 662 336"], [click], command,
                    program=tree.path, calls=False)
        c.true(f"{command}: the error box is open", s["errorBoxOpen"])
        c.eq(f"{command}: still playing", s["CurrentHandleActive"], True)
        c.eq(f"{command}: volume kept", s["Volume"], 90)

c.done()
