"""The skinned window through the scripted runner: hover highlights and dragging."""
from runner_session import Checks, ContentTree, run

c = Checks()

with ContentTree() as tree:
    states = run([
        "move 670 240", "state",   # over btnprev
        "move 690 240", "state",   # across btnplay (its twin now covers it)
        "move 725 240", "state",   # to btnnext
        "move 760 560", "state",   # onto the skin
        "move 725 240", "move 750 247", "state",  # onto mini: no move handler, highlight stays
    ], tree.path)
    c.eq("prev", states[0]["highlights"], ["btnprevh"])
    c.eq("play", states[1]["highlights"], ["btnplayh"])
    c.eq("next", states[2]["highlights"], ["btnnexth"])
    c.eq("skin hides", states[3]["highlights"], [])
    c.eq("stays over mini", states[4]["highlights"], ["btnnexth"])

    # A drag on the skin moves the window by the pointer's offset; one on the preview does not.
    # Screen coordinates: the window starts centred on the 1024 x 768 screen, at (112, 84).
    states = run([
        "state", "target screen",
        "press 172 384", "move 192 394", "move 212 409", "release 212 409", "state",
        "press 452 404", "move 492 444", "release 492 444", "state",
    ], tree.path)
    w0, w1, w2 = (s["windows"]["Form1"] for s in states)
    c.eq("moved by the offset", (w1["left"] - w0["left"], w1["top"] - w0["top"]), (40, 25))
    c.eq("preview does not drag", (w2["left"], w2["top"]), (w1["left"], w1["top"]))

    # Cursors: both slots registered; the pointer over a hot-spot shows slot 2.
    s = run(["move 760 245", "state", "move 400 20", "state"], tree.path)
    c.eq("cursor slots", s[0]["cursorSlots"], [1, 2])
    c.eq("cursor over shutd", s[0]["windows"]["Form1"]["cursor"], 2)
    c.eq("cursor over oben", s[1]["windows"]["Form1"]["cursor"], 1)
    c.true("outline has rectangles", s[0]["SkinRegionRects"] > 1)

c.done()
