"""The text-art pages of Artpack/ASCII, written for this release and rendered to PNG."""
import numpy as np

from .textpage import Page, render, block_letters, GREY, DIM, WHITE
from .release import texts
from . import imageio as io
from . import palette as P

CITY = r"""
                    .              *                    .        (  )
      *       _               .    |        .                     ~~
             | |     ____         -+-              ____     *
    ____     | |    |    |   _    |||      _      |    |      ____
   |    |  __| |__  | [] |  | |  _|||_    | |  _  | [] |  _  |    |
   | [] | |  []   | |    |__| |_|  |  |___| |_| |_|    |_| |_| [] |
   |    |_|     []|_| [] |  |  [] []| []  |  []   [] | []  |  |    |
 __| [] |  [] |   |  |   |[]|      |   [] |   |  |   |   [] |  | [] |__
~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~
 ~ ~~   ~~~ ~  ~~~   ~~ ~~~~  ~ ~~~   ~~ ~ ~~~~   ~~~  ~ ~~~~  ~~ ~  ~~~
"""

CAT = r"""
                                              _..._
                                            .'     '.
            *                .             /  .-""-. \      *
                                           | /      \ |
      .            *                       \ \      / /
                                            '.'-..-'.'
                   /\_/\                      '-..-'
                  ( o.o )        .
        *          > ^ <                          .
                  /     \            *
                 (  | |  )__
          ________\_|_|_/___)_____________________________
         |   |   |   |   |   |   |   |   |   |   |   |   |
         |___|___|___|___|___|___|___|___|___|___|___|___|
"""

TRAM = r"""
                           _____________________________________
            .-.           |  __    __    __    __    __    __   |\
           (   )          | |  |  |  |  |  |  |  |  |  |  |  |  | |
            '-'           | |__|  |__|  |__|  |__|  |__|  |__|  | |
                          |  the last tram home        no. 4    | |
                          |_____________________________________|/
      ======================o=====o===================o=====o=========
"""


def _box(title, body, width=76):
    p = Page()
    p.add("┌─[ " + title + " ]" + "─" * (width - len(title) - 7) + "┐", P.TEAL)
    for row in body:
        p.spans([("│ ", P.TEAL), (row.ljust(width - 4), GREY), (" │", P.TEAL)])
    p.add("└" + "─" * (width - 2) + "┘", P.TEAL)
    return p


def logo_page():
    p = Page()
    p.blank(2)
    p.extend(block_letters("KRYLA"))
    p.blank(1)
    p.extend(block_letters("AP#2", main=P.PINK, shade=(180, 60, 110), shadow=(70, 20, 46)))
    p.blank(2)
    p.add("·  n e o n   l i g h t s   /   l o n g   n i g h t s  ·", DIM)
    p.blank(1)
    p.add("kryla artpack number two", P.TEAL)
    return p.centred(60)


def info_page(root):
    t = texts(root)
    p = Page()
    p.blank(1)
    p.extend(block_letters("KRYLA").centred(76))
    p.blank(1)
    p.add(("p r e s e n t s   ·   " + t["kTitle"]).center(76), WHITE)
    p.blank(1)
    p.block(CITY, (150, 160, 190))
    p.blank(1)
    p.extend(_box("release", [
        "title ........ " + t["kTitle"],
        "type ......... artpack: pictures, text art, music",
        "format ....... PNG / JPEG / GIF, XM / MOD / IT / S3M / MP3",
        "viewer ....... the presenter in this folder (just run it)",
        "size ......... small enough for a floppy's worth of dreams",
    ]))
    p.blank(1)
    roles = [t["kCreditCode"], t["kCreditGfx"], t["kCreditAnimations"], t["kCreditMainTheme"]]
    p.extend(_box("credits", [r.replace(": ", " " + "." * (14 - r.index(":")) + " ", 1)
                              for r in roles]))
    p.blank(1)
    p.extend(_box("how to use", [
        "GFX    - pictures: click one in the list, click the preview for",
        "         full screen, step with the arrow keys, Esc to go back.",
        "SFX    - music: pick a tune; the buttons on the tower play, pause,",
        "         stop and skip; drag the volume groove.",
        "ASCII  - text art: open it full screen and scroll with the wheel",
        "         or the up and down arrow keys.",
        "?      - back to the starfield and the credits.",
        "",
        "The window is the city: drag any building to move it. Some",
        "windows of the city are lived in. Watch them for a while.",
    ]))
    p.blank(1)
    p.extend(_box("members", [
        "vektor ........ code, coffee, late commits",
        "nullbyte ...... code, the tracker player, bug hunting",
        "skyglass ...... pixels, the skin, the city",
        "moth .......... pixels, animations, the cat",
        "pixelrat ...... animations, text art",
        "zequa ......... music, the main theme",
    ]))
    p.blank(1)
    p.extend(_box("contact", [
        "irc ........... #kryla",
        "mail .......... join@kryla.invalid",
        "",
        t["kMarquee"][:70],
        t["kMarquee"][70:],
    ]))
    p.blank(1)
    p.extend(_box("files", [
        "GFX/    plasma, fractals, a neon grid, the city at night, the",
        "        logo, copper bars, a tunnel, metaballs, a sunset, a cat",
        "        and one deep field of 6000 x 4000 pixels for big screens",
        "ASCII/  this file, the logo, the skyline panorama, the greetings",
        "        and the night watch",
        "Music/  the main theme and friends (XM, MOD, IT, S3M, MP3)",
    ]))
    p.blank(1)
    p.extend(_box("tech notes", [
        "All pictures in this pack are procedural: every plasma, fractal",
        "and skyline is drawn by a small script from a fixed seed, so the",
        "same pixels come out every time. No photos, no scans, no tracing.",
        "The small text art was typed by hand, character by character;",
        "the block letters grow from our own pixel font, and the",
        "panorama from a seeded list of invented buildings.",
    ]))
    p.blank(1)
    p.extend(_box("history", [
        "Artpack #1 came out on a rainy weekend with nine pictures and",
        "one tune. This one has more of everything: more pixels, more",
        "tunes, a whole city for a window, and a cat. Number three is",
        "already growing in a folder called 'later'. Send us your art.",
    ]))
    p.blank(1)
    p.block(TRAM, (150, 160, 190))
    p.blank(1)
    p.block(CAT, (150, 160, 190))
    p.blank(1)
    p.extend(_box("greetings", [
        "Polar Static · Satin Raster · Byte Orchard · Lumen Decay",
        "Copper Lane · Quiet Parsec · Velvet Modem · Ninth Pixel",
        "Orbit Sauna · Tape Monsoon · Glass Anchor · Hexfern",
        "",
        "and everyone who still draws with one pixel at a time.",
    ]))
    p.blank(1)
    p.extend(_box("the night shift", [
        "This pack was made over many nights in a small room above a",
        "noodle shop. The neon sign across the street was our only",
        "light after two. It said OPEN, every night, all night. So did",
        "we. The pictures in GFX are plasma, fractals and cities; the",
        "text art lives in ASCII; the tunes in Music are for walking",
        "home at four in the morning when the streets are wet and the",
        "last tram has gone. Put on headphones. Turn the lights off.",
    ]))
    p.blank(2)
    p.extend(block_letters("AP#2", main=P.PINK, shade=(180, 60, 110),
                           shadow=(70, 20, 46)).centred(76))
    p.blank(1)
    p.add("─[ kryla · artpack #2 · end of file ]─".center(76), DIM)
    return p


def panorama_page(seed=2):
    """A wide skyline drawn with text characters, from a seeded list of buildings."""
    rng = np.random.default_rng(seed)
    cols, rows = 256, 44
    grid = [[" "] * cols for _ in range(rows)]
    colour = [[GREY] * cols for _ in range(rows)]
    ground = rows - 6
    for _ in range(90):
        x, y = int(rng.integers(0, cols)), int(rng.integers(0, 14))
        grid[y][x] = "*" if rng.random() < 0.3 else "."
        colour[y][x] = DIM
    for j, row in enumerate([" .--. ", "(    )", " '--' "]):
        for i, ch in enumerate(row):
            grid[2 + j][200 + i] = ch
            colour[2 + j][200 + i] = (230, 238, 220)
    x = 1
    while x < cols - 8:
        w = int(rng.integers(7, 16))
        h = int(rng.integers(8, ground - 4))
        top = ground - h
        for yy in range(top, ground):
            for xx in range(x, min(x + w, cols - 1)):
                edge = xx in (x, x + w - 1)
                ch = "|" if edge else " "
                if not edge and yy > top and (yy - top) % 2 == 0 and (xx - x) % 3 != 0:
                    lit = rng.random() < 0.35
                    ch = "#" if lit else "."
                    colour[yy][xx] = P.WARM if lit and rng.random() < 0.7 else (
                        P.TEAL if lit else (60, 66, 90))
                grid[yy][xx] = ch
        for xx in range(x, min(x + w, cols - 1)):
            grid[top][xx] = "_"
        if rng.random() < 0.35:
            ax = x + w // 2
            for yy in range(top - 4, top):
                grid[yy][ax] = "|"
            grid[top - 5][ax] = "o"
            colour[top - 5][ax] = P.RED
        x += w + int(rng.integers(0, 3))
    for xx in range(cols):
        grid[ground][xx] = "="
        colour[ground][xx] = P.TEAL
        for yy in range(ground + 1, rows):
            if rng.random() < 0.25:
                grid[yy][xx] = "~"
                colour[yy][xx] = P.TEAL_MID if rng.random() < 0.6 else P.WARM_LO
    p = Page()
    for yy in range(rows):
        spans = []
        for xx in range(cols):
            c = colour[yy][xx]
            if spans and spans[-1][1] == c:
                spans[-1] = (spans[-1][0] + grid[yy][xx], c)
            else:
                spans.append((grid[yy][xx], c))
        p.spans(spans)
    return p


def greetz_page():
    p = Page()
    p.blank(1)
    logo = block_letters("GREETZ", main=P.TEAL, px=2)
    p.extend(logo)
    p.blank(2)
    rows = Page()
    groups = ["Polar Static", "Satin Raster", "Byte Orchard", "Lumen Decay", "Copper Lane",
              "Quiet Parsec", "Velvet Modem", "Ninth Pixel", "Orbit Sauna", "Tape Monsoon",
              "Glass Anchor", "Hexfern"]
    notes = ["for the cold pizza", "for the raster tricks", "for the disk mags",
             "for the fog shader", "for the 4k at dawn", "for the quiet ones",
             "for the modem noise", "for one more pixel", "for the sauna demo",
             "for the tapes", "for the anchors", "for the party bus"]
    for g, n in zip(groups, notes):
        rows.spans([("»  ", P.PINK), (g.ljust(16), WHITE), (n, DIM)])
        rows.blank(1)
    rows.blank(1)
    rows.add("...and the cat on the tea shop's window sill.", P.TEAL)
    p.extend(rows.indented((logo.width() - rows.width()) // 2))
    return p


def cat_page():
    p = Page()
    p.blank(1)
    p.block(CAT, (170, 178, 200))
    p.blank(1)
    p.add("      the night watch".ljust(60), P.TEAL)
    return p


def build(out, root):
    """Writes the pages under out; the credits come from the header under root."""
    a = out + "/content/Artpack/ASCII/"
    written = []

    def out(name, img):
        io.save_png(a + name, img)
        written.append(a + name)

    out("kryla-logo.png", render(logo_page(), 800, 600, size=14, top=60))
    out("artpack2-info.png", render(info_page(root), 800, 3000, size=14, line_h=20, top=24))
    out("skyline-panorama.png", render(panorama_page(), 2200, 900, size=14, line_h=20, top=10))
    out("GREETZ.PNG", render(greetz_page(), 800, 900, size=15, top=30))
    out("night-watch.png", render(cat_page(), 640, 400, size=12, top=20))
    return written
