"""Text through the scripted runner with the machine's DejaVu fonts and without them: the
credits screen and the three lists must look pixel for pixel the same whether the program
draws with the machine's files, finds none, or finds other versions of them (the files of
another face under their names), as long as it carries its own copies. A build without them
(ARTPACK_EMBED_FONTS off) draws the same with the machine's files; without any it says so in
one line and shows no text, and with other versions it says so and draws with those.
ARTPACK_TEST_FONT_DIR points the program at the folder of each case."""
import os
import shutil
import subprocess
import sys
import tempfile

from runner_session import Checks, RUNNER, ROOT

FONT_SOURCE = os.environ["ARTPACK_FONT_SOURCE_DIR"]  # the files the build was made with
EMBEDDED = os.environ["ARTPACK_FONTS_EMBEDDED"] == "1"
NAMES = ["DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf"]
# Another face under each name: same kind of file, other glyphs, other size.
SWAPPED = {"DejaVuSans.ttf": "DejaVuSansMono.ttf", "DejaVuSans-Bold.ttf": "DejaVuSansMono-Bold.ttf",
           "DejaVuSansMono.ttf": "DejaVuSans.ttf", "DejaVuSansMono-Bold.ttf": "DejaVuSans-Bold.ttf"}

c = Checks()


def screens(font_dir, out_dir):
    """The credits screen and the GFX, SFX and ASCII lists: PNG bytes by name, and stderr."""
    os.makedirs(out_dir)
    shots = {"credits": "advance 1500", "gfx": "click 660 338", "sfx": "click 700 340",
             "ascii": "click 735 338"}
    commands = []
    for name, action in shots.items():
        commands += [action, "advance 300", f"screenshot main {out_dir}/{name}.png"]
    commands.append("quit")
    env = dict(os.environ, ARTPACK_TEST_FONT_DIR=font_dir)
    program = os.path.join(ROOT, "content")
    out = subprocess.run([RUNNER, "--program-folder", program, "--workdir", program, "--seed", "7"],
                         input="\n".join(commands) + "\n", capture_output=True, text=True,
                         timeout=120, env=env)
    if out.returncode != 0:
        raise AssertionError(f"runner failed ({out.returncode}): {out.stderr}")
    pictures = {}
    for name in shots:
        with open(f"{out_dir}/{name}.png", "rb") as f:
            pictures[name] = f.read()
    return pictures, out.stderr.splitlines()


with tempfile.TemporaryDirectory() as tmp:
    same, none, other = (os.path.join(tmp, d) for d in ("same", "none", "other"))
    for d in (same, none, other):
        os.makedirs(d)
    for name in NAMES:
        shutil.copy(os.path.join(FONT_SOURCE, name), os.path.join(same, name))
        shutil.copy(os.path.join(FONT_SOURCE, SWAPPED[name]), os.path.join(other, name))

    with_system, said_system = screens(same, os.path.join(tmp, "shots-same"))
    without, said_none = screens(none, os.path.join(tmp, "shots-none"))
    with_other, said_other = screens(other, os.path.join(tmp, "shots-other"))

    c.eq("the four screens differ from each other (the clicks changed the list)",
         len(set(with_system.values())), 4)
    c.eq("nothing said with the machine's own files", said_system, [])
    if EMBEDDED:
        for name in with_system:
            c.true(f"{name}: no system fonts draws as the machine's fonts",
                   without[name] == with_system[name])
            c.true(f"{name}: other versions of the files are passed over",
                   with_other[name] == with_system[name])
        c.eq("nothing said without system fonts", said_none, [])
        c.eq("nothing said with other versions", said_other, [])
    else:
        for name in with_system:
            c.true(f"{name}: no fonts at all: no text", without[name] != with_system[name])
            c.true(f"{name}: other versions draw otherwise", with_other[name] != with_system[name])
        c.eq("one line without any font", said_none,
             [f"kryla-artpack: no DejaVu font in {none} (Debian package fonts-dejavu-core): "
              "text is not shown"])
        c.true("a line for each other version used, each the program's",
               len(said_other) >= 1 and all(line.startswith(f"kryla-artpack: {other}/")
                                            and "another version" in line for line in said_other))

c.done()
