"""An animated GIF plays in the preview and in the picture viewer, each box on its own, only
while it can be seen, and the credits screen stays stopped while the preview holds it."""
import os
import shutil

from runner_session import ContentTree, Checks, run, ROOT

GFX_BUTTON = "click 662 336"
PREVIEW = "click 390 336"


def main():
    checks = Checks()
    with ContentTree() as tree:
        shutil.copy(os.path.join(ROOT, "content", "Artpack", "GFX", "tunnel.gif"),
                    os.path.join(tree.path, "Artpack", "GFX"))
        states = run([GFX_BUTTON, "state",
                      "advance 1000", "state",
                      PREVIEW, "state",
                      "advance 1000", "state",
                      "key Esc", "state",
                      "advance 1000", "state"], tree.path)
        chosen, played, opened, viewed, closed, after = states
        frames = [s["animationFrames"] for s in states]
        checks.eq("first frame on choosing", frames[0]["imgbox"], 1)
        checks.true("the preview plays", frames[1]["imgbox"] > 5)
        checks.eq("the viewer starts at its first frame", frames[2]["Form3.Image1"], 1)
        checks.true("the viewer plays", frames[3]["Form3.Image1"] > 5)
        checks.eq("the preview waits behind the viewer", frames[3]["imgbox"], frames[2]["imgbox"])
        checks.true("the preview reloaded on closing starts again",
                    frames[4]["imgbox"] < frames[3]["imgbox"])
        checks.true("the preview plays after closing", frames[5]["imgbox"] > frames[4]["imgbox"])
        checks.eq("the viewer's box stops once hidden", frames[5]["Form3.Image1"],
                  frames[4]["Form3.Image1"])
        for name, s in zip(("chosen", "played", "opened", "viewed", "closed", "after"), states):
            checks.eq(f"{name}: credits stay stopped", s["timers"]["Timer3"], False)
            checks.eq(f"{name}: no error box", s["messages"], [])
        checks.eq("no credits frame drawn meanwhile", after["starfield"]["Frames"],
                  chosen["starfield"]["Frames"])
    checks.done()


if __name__ == "__main__":
    main()
