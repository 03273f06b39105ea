#!/usr/bin/env python3
"""Writes a Windows icon file (.ico) from the program's icon pictures, for the .exe's icon
resource: what Explorer and a shortcut show for the program file.

    make_icon.py OUT.ico IN.png...

Each picture becomes one image of the icon stored as a 32-bit bitmap with its mask, the form
every Windows reads. (Stored as the PNGs themselves, an RGB PNG came out with red and blue
swapped under Wine.) Only the standard library is needed: the PNGs are read here, 8-bit RGB
or RGBA without interlacing, as the program's icons are.
"""
import struct
import sys
import zlib

out, pictures = sys.argv[1], sys.argv[2:]


def read_png(path):
    """(width, height, rows of RGBA bytes) of a non-interlaced 8-bit RGB or RGBA PNG."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"make_icon: {path} is no PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    w, h, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise SystemExit(f"make_icon: {path} is not 8-bit RGB or RGBA without interlacing")
    bpp = 3 if colour == 2 else 4
    raw, stride, rows, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
    for y in range(h):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        if bpp == 3:
            line = b"".join(bytes(line[i:i + 3]) + b"\xff" for i in range(0, stride, 3))
        rows.append(bytes(line))
    return w, h, rows


def bitmap(path):
    """One icon image: BITMAPINFOHEADER, bottom-up BGRA rows, then the AND mask."""
    w, h, rows = read_png(path)
    if w > 256 or h > 256:
        raise SystemExit(f"make_icon: {path} is larger than 256 x 256")
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, 0, 0, 0, 0, 0)  # colour + mask rows
    colour, mask, stride = b"", b"", (w + 31) // 32 * 4
    for row in reversed(rows):
        colour += b"".join(bytes((row[i + 2], row[i + 1], row[i], row[i + 3])) for i in range(0, 4 * w, 4))
        bits = bytearray(stride)
        for x in range(w):
            if row[4 * x + 3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return w, h, header + colour + mask


images = sorted((bitmap(p) for p in pictures), key=lambda i: i[0])
icon = struct.pack("<HHH", 0, 1, len(images))  # reserved, type 1 (icon), count
offset = 6 + 16 * len(images)
for w, h, body in images:
    # Width and height 0 mean 256; no palette; one plane; 32 bits a pixel.
    icon += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(body), offset)
    offset += len(body)
icon += b"".join(body for _, _, body in images)
with open(out, "wb") as f:
    f.write(icon)
