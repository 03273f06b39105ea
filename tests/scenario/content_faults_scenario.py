#!/usr/bin/python3
"""Content that changes under the running program: a picture that becomes unreadable, or
changes between the listing at start-up and the load, and a content folder that disappears.
The program must go on (no crash, no end), reporting a broken load in the error box and
passing over a missing file without a word."""
import os
import shutil
import stat

from runner_session import ContentTree, Checks, LiveRunner, ROOT

GFX_BUTTON = (662, 336)
PREVIEW = (390, 336)
NOBODY = 65534


def picture_bytes(name):
    with open(os.path.join(ROOT, "content", "Artpack", "GFX", name), "rb") as f:
        return f.read()


PNG = picture_bytes("copper-bars.png")
JPEG = picture_bytes("sunset.jpg")


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def unreadable(path):
    os.chmod(path, 0)


def folder_instead(path):
    os.remove(path)
    os.mkdir(path)


# What happens to the one picture after the listing, and whether its load shows an error.
CHANGES = [
    ("replaced by a JPEG under its PNG name", lambda p: write(p, JPEG), True),
    ("cut to its first 40 bytes", lambda p: write(p, PNG[:40]), True),
    ("cut in half", lambda p: write(p, PNG[: len(PNG) // 2]), False),
    ("emptied", lambda p: write(p, b""), True),
    ("removed", os.remove, False),
    ("a folder in its place", folder_instead, False),  # not a file: passed over
    ("made unreadable", unreadable, True),
]


def check_change(checks, what, change, shows_error):
    with ContentTree() as tree:
        picture = os.path.join(tree.path, "Artpack", "GFX", "a.png")
        write(picture, PNG)
        # Permissions do not stop root: the program then runs as nobody.
        as_nobody = os.geteuid() == 0
        if as_nobody:
            for folder, dirs, files in os.walk(tree.path):
                os.chmod(folder, 0o755)
                for name in files:
                    os.chmod(os.path.join(folder, name), 0o644)
        runner = LiveRunner(tree.path, NOBODY if as_nobody else None)
        first = runner.state("advance 300")
        change(picture)
        state = runner.state(f"click {GFX_BUTTON[0]} {GFX_BUTTON[1]}", "advance 200")
        checks.eq(f"{what}: listed", first["GfxFiles"], ["a.png"])
        checks.eq(f"{what}: error box", state["errorBoxOpen"], shows_error)
        # The preview click and the viewer's steps go on from whatever was loaded.
        state = runner.state("dismiss", f"click {PREVIEW[0]} {PREVIEW[1]}", "advance 100",
                             "key Right", "key Left", "advance 100", "dismiss")
        checks.eq(f"{what}: still running", state["terminated"], False)
        checks.eq(f"{what}: runner exit", runner.close(), 0)


def check_folder_disappears(checks):
    with ContentTree() as tree:
        art = os.path.join(tree.path, "Artpack")
        write(os.path.join(art, "GFX", "a.png"), PNG)
        write(os.path.join(art, "GFX", "b.jpg"), JPEG)
        write(os.path.join(art, "ASCII", "c.png"), PNG)
        shutil.copy(os.path.join(ROOT, "content", "Artpack", "Music", "chip_rain.mod"),
                    os.path.join(art, "Music", "chip_rain.mod"))
        runner = LiveRunner(tree.path)
        shown = runner.state("advance 300", f"click {GFX_BUTTON[0]} {GFX_BUTTON[1]}", "advance 200")
        shutil.rmtree(art)
        # Every window and button once more, with nothing left on disk.
        commands = [f"click {PREVIEW[0]} {PREVIEW[1]}", "advance 100", "key Right", "key Right",
                    "key Left", "advance 200", "dismiss", "target form3", "click 400 400",
                    "target main", "advance 200"]
        for x, y in ((662, 336), (662, 356), (662, 376), (662, 396),  # the category hot-spots
                     (120, 470), (160, 470), (200, 470), (240, 470), (280, 470)):
            commands += [f"click {x} {y}", "advance 50", "dismiss"]
        for y in range(300, 420, 12):  # the list's lines
            commands += [f"click 560 {y}", "advance 50", "dismiss"]
        state = runner.state(*commands, "advance 2000")
        checks.eq("folder gone: still running", state["terminated"], False)
        checks.eq("folder gone: catalogue kept", state["GfxFiles"], shown["GfxFiles"])
        checks.eq("folder gone: runner exit", runner.close(), 0)


def main():
    checks = Checks()
    for what, change, shows_error in CHANGES:
        check_change(checks, what, change, shows_error)
    check_folder_disappears(checks)
    checks.done()


if __name__ == "__main__":
    main()
