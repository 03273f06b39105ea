"""Text-art pages: a grid of characters with colours, rendered in DejaVu Sans Mono on black."""
import numpy as np
from PIL import Image, ImageDraw, ImageFont

from .pixfont import FONT5
from . import palette as P

FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
GREY = (200, 204, 210)
DIM = (110, 116, 128)
WHITE = (240, 244, 246)


class Page:
    """Lines of (text, colour) spans."""

    def __init__(self):
        self.lines = []

    def add(self, text="", colour=GREY):
        self.lines.append([(text, colour)])

    def spans(self, spans):
        self.lines.append(list(spans))

    def block(self, text, colour=GREY):
        for row in text.strip("\n").split("\n"):
            self.add(row, colour)

    def blank(self, n=1):
        for _ in range(n):
            self.add("")

    def extend(self, other):
        self.lines.extend(other.lines)

    def centred(self, cols):
        """A copy with every line centred in cols columns (by its whole width)."""
        out = Page()
        for spans in self.lines:
            width = sum(len(t) for t, _ in spans)
            pad = max(0, (cols - width) // 2)
            out.spans([(" " * pad, GREY)] + spans)
        return out

    def indented(self, n):
        out = Page()
        for spans in self.lines:
            out.spans([(" " * n, GREY)] + spans)
        return out

    def width(self):
        return max((sum(len(t) for t, _ in l) for l in self.lines), default=0)


def render(page, width, height, size=14, line_h=None, left=None, top=16):
    font = ImageFont.truetype(FONT_PATH, size)
    adv = font.getlength("M")
    line_h = line_h or int(round(size * 1.2))
    img = Image.new("RGB", (width, height), (0, 0, 0))
    d = ImageDraw.Draw(img)
    if left is None:
        left = max(8, int((width - page.width() * adv) / 2))
    for j, spans in enumerate(page.lines):
        col = 0
        y = top + j * line_h
        for text, colour in spans:
            if text.strip():
                d.text((left + int(round(col * adv)), y), text, font=font, fill=colour)
            col += len(text)
    return img


def block_letters(word, main=P.TEAL, shade=P.TEAL_MID, shadow=P.TEAL_DEEP, px=2):
    """Big letters of our 5x7 font, each font pixel px characters wide, with a drop shadow."""
    rows = 7
    glyphs = [FONT5.get(ch, FONT5['?']) for ch in word.upper()]
    grid = []
    for j in range(rows):
        line = ""
        for g in glyphs:
            line += "".join(g[j]) + "."
        grid.append(line)
    width = len(grid[0])
    page = Page()
    for j in range(rows + 1):
        spans = []
        for i in range(width + 1):
            on = j < rows and i < width and grid[j][i] == '#'
            shadowed = (j >= 1 and i >= 1 and i - 1 < width and grid[j - 1][i - 1] == '#')
            if on:
                ch, col = ("█", main) if j < 4 else ("▓", shade)
            elif shadowed:
                ch, col = "░", shadow
            else:
                ch, col = " ", GREY
            spans.append((ch * px, col))
        page.spans(_merge(spans))
    return page


def _merge(spans):
    out = []
    for t, c in spans:
        if out and out[-1][1] == c:
            out[-1] = (out[-1][0] + t, c)
        else:
            out.append((t, c))
    return out
