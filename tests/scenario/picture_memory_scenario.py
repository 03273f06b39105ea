"""Peak memory of the whole program (the scripted runner) while large pictures go through the
preview and the picture viewer, read from /proc. Pictures are decoded for the size they are
shown, so a 100-megapixel PNG must not cost more than one whole copy of itself, and a
24-megapixel JPEG far less.
Usage: picture_memory_scenario.py   (ARTPACK_RUNNER, ARTPACK_ROOT as for the other scenarios)"""
import os
import shutil
import sys

import numpy
from PIL import Image

from runner_session import ContentTree, Checks, LiveRunner, ROOT

MIB = 1024 * 1024
GFX_BUTTON = (662, 336)
PREVIEW = (390, 336)


def round_trip(tree, steps):
    """Starts the program, then GFX, the preview click, the given viewer keys and Esc.
    Returns (rest, peak, last state)."""
    runner = LiveRunner(tree.path)
    try:
        runner.state("advance 500")
        rest, _ = runner.memory()
        runner.state(f"click {GFX_BUTTON[0]} {GFX_BUTTON[1]}", "advance 100",
                     f"click {PREVIEW[0]} {PREVIEW[1]}", "advance 100")
        for key in steps:
            runner.state(f"key {key}", "advance 100")
        state = runner.state("key Esc", "advance 100")
        _, peak = runner.memory()
        return rest, peak, state
    finally:
        runner.close()


def main():
    checks = Checks()
    with ContentTree() as tree:
        gfx = os.path.join(tree.path, "Artpack", "GFX")
        # 10000 x 10000 grey with detail; a small picture after it to step onto.
        y, x = numpy.mgrid[0:10000, 0:10000]
        grey = ((x * 7 + y * 3) % 251).astype(numpy.uint8)
        Image.fromarray(grey, "L").save(os.path.join(gfx, "a-huge-grey.png"), compress_level=1)
        del grey, x, y
        Image.new("RGB", (64, 48), (200, 0, 0)).save(os.path.join(gfx, "b-small.png"))
        rest, peak, state = round_trip(tree, ["Right", "Left"])
        whole = 10000 * 10000 * 4
        print(f"10000 x 10000 grey PNG: rest {rest / MIB:.0f} MiB, peak {peak / MIB:.0f} MiB, "
              f"over rest {(peak - rest) / MIB:.0f} MiB (allowed {(whole + 100 * MIB) / MIB:.0f})")
        checks.eq("PNG: back on the huge picture", state["CurrentGfx"], 0)
        checks.true("PNG: no error box", not state.get("messages"))
        checks.true("PNG: peak within one whole copy plus 100 MiB", peak - rest <= whole + 100 * MIB)

    with ContentTree() as tree:
        shutil.copy(os.path.join(ROOT, "content", "Artpack", "GFX", "deep-field-6000x4000.jpg"),
                    os.path.join(tree.path, "Artpack", "GFX"))
        rest, peak, state = round_trip(tree, [])
        print(f"6000 x 4000 JPEG: rest {rest / MIB:.0f} MiB, peak {peak / MIB:.0f} MiB, "
              f"over rest {(peak - rest) / MIB:.0f} MiB (allowed 60)")
        checks.true("JPEG: no error box", not state.get("messages"))
        checks.true("JPEG: peak within rest + 60 MiB", peak - rest <= 60 * MIB)
    checks.done()


if __name__ == "__main__":
    main()
