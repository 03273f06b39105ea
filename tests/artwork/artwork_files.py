"""Readers for the artwork checks: BMP and PNG headers read byte by byte, pixels as numpy."""
import struct
import zlib

import numpy as np
from PIL import Image

KEY = (255, 0, 255)


class BmpInfo:
    def __init__(self, path):
        data = open(path, "rb").read()
        if data[:2] != b"BM":
            raise ValueError(f"{path}: not a BMP")
        self.offset = struct.unpack_from("<I", data, 10)[0]
        (self.header_size, self.width, self.height, self.planes, self.bpp, self.compression,
         self.image_size) = struct.unpack_from("<IiiHHII", data, 14)
        self.bottom_up = self.height > 0
        h = abs(self.height)
        stride = (self.width * 3 + 3) & ~3
        self.complete = len(data) >= self.offset + stride * h
        px = np.zeros((h, self.width, 3), np.uint8)
        if self.bpp == 24 and self.compression == 0 and self.complete:
            for row in range(h):
                start = self.offset + row * stride
                line = np.frombuffer(data, np.uint8, self.width * 3, start).reshape(-1, 3)
                y = h - 1 - row if self.bottom_up else row
                px[y] = line[:, ::-1]
        self.pixels = px


class PngInfo:
    def __init__(self, path):
        data = open(path, "rb").read()
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise ValueError(f"{path}: not a PNG")
        self.chunks = []
        pos = 8
        while pos < len(data):
            n = struct.unpack_from(">I", data, pos)[0]
            tag = data[pos + 4:pos + 8].decode("latin-1")
            body = data[pos + 8:pos + 8 + n]
            crc = struct.unpack_from(">I", data, pos + 8 + n)[0]
            if zlib.crc32(data[pos + 4:pos + 8] + body) != crc:
                raise ValueError(f"{path}: bad CRC in {tag}")
            self.chunks.append(tag)
            if tag == "IHDR":
                (self.width, self.height, self.bit_depth, self.colour_type, _, _,
                 self.interlace) = struct.unpack(">IIBBBBB", body)
            pos += 12 + n
        self.pixels = np.asarray(Image.open(path).convert(
            "RGBA" if self.colour_type in (4, 6) else "RGB"))


COLOUR_TYPES = {"RGB": 2, "RGBA": 6, "P": 3}


def jpeg_markers(path):
    """The frame markers of a JPEG: 0xC0 baseline, 0xC2 progressive."""
    data = open(path, "rb").read()
    marks = []
    pos = 2
    while pos + 4 <= len(data) and data[pos] == 0xFF:
        m = data[pos + 1]
        if m == 0xDA:
            break
        n = struct.unpack_from(">H", data, pos + 2)[0]
        marks.append(m)
        pos += 2 + n
    return marks


def key_mask(px):
    return np.all(px == KEY, axis=2)


def components(mask):
    """Sizes of the 4-connected components of a boolean mask."""
    h, w = mask.shape
    seen = np.zeros_like(mask)
    sizes = []
    for y0, x0 in zip(*np.nonzero(mask)):
        if seen[y0, x0]:
            continue
        stack = [(y0, x0)]
        seen[y0, x0] = True
        n = 0
        while stack:
            y, x = stack.pop()
            n += 1
            for yy, xx in ((y - 1, x), (y + 1, x), (y, x - 1), (y, x + 1)):
                if 0 <= yy < h and 0 <= xx < w and mask[yy, xx] and not seen[yy, xx]:
                    seen[yy, xx] = True
                    stack.append((yy, xx))
        sizes.append(n)
    return sizes


def row_runs(mask):
    """Number of runs of True per row, summed: the rectangles an outline builder subtracts."""
    m = mask.astype(np.int8)
    starts = (m[:, 1:] > m[:, :-1]).sum() + m[:, 0].sum()
    return int(starts)
