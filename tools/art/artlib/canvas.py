"""A small RGB pixel canvas over numpy, with the drawing steps the artwork needs.

Everything is integer pixel art: no anti-aliasing unless a step says so, so edges stay crisp
and nothing blends with the key colour by accident.
"""
import numpy as np
from PIL import Image, ImageDraw


def rgb(hexstr):
    """'4FB49E' -> (79, 180, 158)."""
    return tuple(int(hexstr[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    """Linear mix of two colours, t = 0 gives a."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0)):
        self.w, self.h = w, h
        self.px = np.zeros((h, w, 3), np.uint8)
        self.px[:, :] = fill

    @classmethod
    def from_array(cls, arr):
        c = cls(arr.shape[1], arr.shape[0])
        c.px = arr.copy()
        return c

    def copy(self):
        return Canvas.from_array(self.px)

    def crop(self, x, y, w, h):
        return Canvas.from_array(self.px[y:y + h, x:x + w])

    def paste(self, other, x, y):
        self.px[y:y + other.h, x:x + other.w] = other.px

    def image(self):
        return Image.fromarray(self.px, "RGB")

    # --- plain shapes -------------------------------------------------------------------
    def _clip(self, x, y, w, h):
        x0, y0 = max(x, 0), max(y, 0)
        x1, y1 = min(x + w, self.w), min(y + h, self.h)
        return x0, y0, x1, y1

    def rect(self, x, y, w, h, col):
        x0, y0, x1, y1 = self._clip(x, y, w, h)
        if x1 > x0 and y1 > y0:
            self.px[y0:y1, x0:x1] = col

    def frame(self, x, y, w, h, col):
        self.rect(x, y, w, 1, col)
        self.rect(x, y + h - 1, w, 1, col)
        self.rect(x, y, 1, h, col)
        self.rect(x + w - 1, y, 1, h, col)

    def bevel(self, x, y, w, h, light, dark):
        """A 1-pixel raised edge: light top and left, dark bottom and right."""
        self.rect(x, y, w, 1, light)
        self.rect(x, y, 1, h, light)
        self.rect(x, y + h - 1, w, 1, dark)
        self.rect(x + w - 1, y, 1, h, dark)

    def put(self, x, y, col):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y, x] = col

    def blend_rect(self, x, y, w, h, col, a):
        x0, y0, x1, y1 = self._clip(x, y, w, h)
        if x1 > x0 and y1 > y0:
            reg = self.px[y0:y1, x0:x1].astype(np.float32)
            self.px[y0:y1, x0:x1] = np.clip(reg * (1 - a) + np.array(col) * a + 0.5, 0, 255)

    def vgradient(self, x, y, w, h, top, bottom):
        x0, y0, x1, y1 = self._clip(x, y, w, h)
        for yy in range(y0, y1):
            t = (yy - y) / max(h - 1, 1)
            self.px[yy, x0:x1] = mix(top, bottom, t)

    def polygon(self, pts, col):
        m = polygon_mask(self.w, self.h, pts)
        self.px[m] = col

    def line(self, x0, y0, x1, y1, col):
        """Bresenham line including both ends."""
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.put(x0, y0, col)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def sprite(self, x, y, rows, palette):
        """Draw a character map: each character names a colour in palette, '.' is clear."""
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch != '.' and ch != ' ':
                    self.put(x + i, y + j, palette[ch])

    # --- light ---------------------------------------------------------------------------
    def add_light(self, field, col, strength=1.0):
        """Add a light field (h x w floats 0..1, same size as the canvas) in colour col."""
        add = field[..., None] * np.array(col, np.float32) * strength
        self.px = np.clip(self.px.astype(np.float32) + add, 0, 255).astype(np.uint8)


def polygon_mask(w, h, pts):
    img = Image.new("L", (w, h), 0)
    ImageDraw.Draw(img).polygon([tuple(p) for p in pts], fill=255, outline=255)
    return np.array(img) > 0


def ellipse_mask(w, h, box):
    img = Image.new("L", (w, h), 0)
    ImageDraw.Draw(img).ellipse(box, fill=255, outline=255)
    return np.array(img) > 0


def box_blur(a, r):
    """Separable box blur of a 2-D float array, radius r, edges clamped."""
    if r <= 0:
        return a
    k = 2 * r + 1
    p = np.pad(a, ((r, r), (0, 0)), mode="edge")
    c = np.cumsum(np.vstack([np.zeros((1, p.shape[1])), p]), axis=0)
    a = (c[k:] - c[:-k]) / k
    p = np.pad(a, ((0, 0), (r, r)), mode="edge")
    c = np.cumsum(np.hstack([np.zeros((p.shape[0], 1)), p]), axis=1)
    return (c[:, k:] - c[:, :-k]) / k


def glow(mask, r, passes=3):
    """A soft halo around a boolean mask, 0..1."""
    a = mask.astype(np.float32)
    for _ in range(passes):
        a = box_blur(a, r)
    m = a.max()
    return a / m if m > 0 else a
