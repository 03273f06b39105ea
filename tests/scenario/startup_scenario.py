"""Start-up through the scripted runner: catalogue, theme, timers, Esc."""
import os

from runner_session import Checks, ContentTree, run

c = Checks()

with ContentTree(music=["b.xm", "A.mod", "c.S3M", "x.MP3", ".it"], gfx=["p.png", "Q.JPG", "r.gif", "s.bmp"],
                 ascii=["Logo.PNG", "a.png"], theme=True) as tree:
    states = run(["state", "show", "state", "advance 10", "state", "key Esc", "state"], tree.path,
                 extra=["--hold"])
    before, shown, later = states[0], states[1], states[2]
    c.eq("MusicFiles", before["MusicFiles"], ["", "A.mod", "b.xm", "c.S3M", "x.MP3", "zq_main.xm"])
    c.eq("GfxFiles", before["GfxFiles"], ["p.png", "Q.JPG", "r.gif"])
    c.eq("AsciiFiles", before["AsciiFiles"], ["a.png", "Logo.PNG"])
    c.eq("CurrentTrack", before["CurrentTrack"], 5)
    c.eq("timers before the window shows", [before["timers"][f"Timer{n}"] for n in (1, 2, 3)], [False] * 3)
    c.eq("timers after it shows", [shown["timers"][f"Timer{n}"] for n in (1, 2, 3)], [True] * 3)
    c.eq("timers enabled at creation", [before["timers"][f"Timer{n}"] for n in (5, 6, 8, 10)], [True] * 4)
    c.eq("main window visible", shown["windows"]["Form1"]["visible"], True)
    c.eq("title", before["title"], "[KRYLA Artpack #2]")
    # The theme plays before the window shows.
    ops = [call["op"] for call in before["engineCalls"] + shown["engineCalls"]]
    c.true("theme played before show", "BASS_ChannelPlay" in ops and
           ops.index("BASS_ChannelPlay") < ops.index("MainWindowShown"))
    c.eq("theme active", later["CurrentHandleActive"], True)
    calls = before["engineCalls"]
    c.eq("theme calls", [(x["op"], x["role"]) for x in calls[:5]],
         [("BASS_Init", "zero"), ("BASS_MusicLoad", "new"), ("BASS_ChannelPlay", "music"),
          ("BASS_ChannelSetAttributes", "music"), ("BASS_ChannelSetAttributes", "zero")])
    c.eq("AudioReady", before["AudioReady"], True)
    # Esc ends the program: the runner stops reading and prints no more state.
    c.eq("states printed", len(states), 3)

with ContentTree() as tree:
    s = run(["state"], tree.path)[0]
    c.eq("empty lists", (s["MusicFiles"], s["GfxFiles"], s["AsciiFiles"]), ([], [], []))
    c.eq("no theme: silent", (s["AudioReady"], s["MusicHandle"]), (False, False))
    c.eq("no engine calls", s["engineCalls"], [{"op": "MainWindowShown", "role": ""}])

# Relative folders are taken from where the runner starts (the README's example).
with ContentTree(gfx=["p.png"]) as tree:
    parent, name = os.path.split(tree.path)
    s = run(["state"], name, cwd=parent)[0]
    c.eq("catalogue from a relative program folder", s["GfxFiles"], ["p.png"])

c.done()
