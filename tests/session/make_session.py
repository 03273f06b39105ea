#!/usr/bin/python3
"""Writes the recorded session's commands (session_commands.txt): a seeded walk through every
window of the program, made of short episodes of what a user does. Made once; the session test
replays the file, so changing this script changes nothing until the file is written anew."""
import random
import sys

rng = random.Random(2027)
HOTSPOTS = {"gfx": (660, 338), "sfx": (699, 340), "ascii": (736, 339), "about": (763, 340)}
TRANSPORT = {"prev": (676, 243), "play": (692, 243), "pause": (702, 243), "stop": (713, 242),
             "next": (729, 243)}
SCENERY = [(98, 240), (677, 503), (81, 511), (345, 500), (75, 450), (75, 405)]
PREVIEW = (390, 336)
# The viewers' arrows on the runner's 1024-wide screen.
ARROWS = {"last": (453, 30), "next": (531, 30)}


def row(k):
    return (700, 120 + 13 * k)


def click(p):
    return f"click {p[0]} {p[1]}"


def advance():
    return f"advance {rng.choice((10, 40, 100, 250, 600))}"


def browse(category):
    out = [click(HOTSPOTS[category]), advance()]
    for _ in range(rng.randint(1, 3)):
        out += [click(row(rng.randint(0, 5))), advance()]
    out += [f"key {rng.choice(('Down', 'Up', 'End', 'Home', 'PageDown', 'n', 'c'))}", advance()]
    return out


def viewer(category):
    window = "form3" if category == "gfx" else "form4"
    out = browse(category) + [click(PREVIEW), advance(), f"target {window}"]
    for _ in range(rng.randint(2, 6)):
        what = rng.random()
        if what < 0.3:
            out.append(f"key {rng.choice(('Left', 'Right', 'Up', 'Down'))}")
        elif what < 0.5:
            out.append(f"move {ARROWS[rng.choice(('last', 'next'))][0]} 30")
        elif what < 0.7:
            out.append(click(ARROWS[rng.choice(("last", "next"))]))
        elif what < 0.85:
            out.append(f"wheel 500 400 {rng.choice((-2, -1, 1, 3))}")
        else:
            out.append(f"move {rng.randint(100, 900)} {rng.randint(100, 700)}")
        out.append(advance())
    out += [f"screenshot {window} SHOT", "state"]
    out += ["key Esc" if rng.random() < 0.7 else f"close {window}", "target main", advance()]
    return out


def music():
    out = browse("sfx")
    for _ in range(rng.randint(2, 5)):
        out += [click(TRANSPORT[rng.choice(list(TRANSPORT))]), advance()]
    x = rng.randint(600, 760)
    out += ["press 680 256", f"move {x} 258", advance(), f"release {x} 256", advance()]
    return out


def hover():
    out = []
    for _ in range(rng.randint(2, 5)):
        p = rng.choice(list(TRANSPORT.values()) + [(60, 300), (700, 220)])
        out += [f"move {p[0]} {p[1]}", advance()]
    return out


def scenery():
    return [click(rng.choice(SCENERY)), advance(), advance()]


def about():
    return [click(HOTSPOTS["about"]), advance(), advance()]


EPISODES = [(lambda: viewer("gfx"), 3), (lambda: viewer("ascii"), 2), (music, 3), (hover, 2),
            (scenery, 2), (about, 1), (lambda: browse("gfx"), 1)]


def main(path):
    commands, shots = ["advance 1500", "state"], 0
    while len(commands) < 760:
        episode = rng.choices([e for e, _ in EPISODES], [w for _, w in EPISODES])[0]
        for c in episode() + ["screenshot main SHOT", "state"]:
            if c.endswith(" SHOT"):
                c = c.replace("SHOT", f"shot{shots:03}.png")
                shots += 1
            commands.append(c)
    commands.append("quit")
    with open(path, "w") as f:
        f.write("\n".join(commands) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
