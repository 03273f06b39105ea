"""Writers with byte-for-byte stable output: BMP by hand, PNG (also Adam7), JPEG and GIF.

No writer stores a time, a path or a software name, so a second run gives identical files.
"""
import io
import os
import struct
import zlib

import numpy as np
from PIL import Image

KEY = (255, 0, 255)


def ensure_dir(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)


def write_bytes(path, data):
    ensure_dir(path)
    with open(path, "wb") as f:
        f.write(data)


def bmp24_bytes(px):
    """Uncompressed 24-bit BMP (BI_RGB), rows bottom-up, each padded to 4 bytes."""
    h, w, _ = px.shape
    stride = (w * 3 + 3) & ~3
    body = bytearray()
    pad = b"\0" * (stride - w * 3)
    for y in range(h - 1, -1, -1):
        body += px[y, :, ::-1].tobytes() + pad
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    return header + info + bytes(body)


def save_bmp24(path, px):
    write_bytes(path, bmp24_bytes(np.asarray(px, np.uint8)))


def save_png(path, img, **opts):
    """PIL's PNG writer adds no time chunk; we also keep it free of text and dpi chunks."""
    buf = io.BytesIO()
    img.save(buf, "PNG", optimize=False, compress_level=9, **opts)
    write_bytes(path, buf.getvalue())


def _chunk(tag, data):
    return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
         (0, 1, 1, 2)]


def save_png_interlaced(path, px):
    """An Adam7-interlaced 8-bit RGB PNG (PIL writes no interlaced PNG)."""
    px = np.asarray(px, np.uint8)
    h, w, _ = px.shape
    raw = bytearray()
    for x0, y0, dx, dy in ADAM7:
        sub = px[y0::dy, x0::dx]
        if sub.shape[0] == 0 or sub.shape[1] == 0:
            continue
        for row in sub:
            raw += b"\0" + row.tobytes()
    ihdr = struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 1)
    data = (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", ihdr)
            + _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _chunk(b"IEND", b""))
    write_bytes(path, data)


def save_jpeg(path, img, quality=85, progressive=False):
    buf = io.BytesIO()
    img.convert("RGB").save(buf, "JPEG", quality=quality, progressive=progressive,
                            optimize=True, subsampling=2)
    write_bytes(path, buf.getvalue())


def save_gif(path, frames, durations=None, transparency=None, loop=0):
    """frames: list of P-mode images sharing one palette."""
    buf = io.BytesIO()
    opts = {}
    if transparency is not None:
        opts["transparency"] = transparency
    if len(frames) > 1:
        frames[0].save(buf, "GIF", save_all=True, append_images=frames[1:],
                       duration=durations, loop=loop, disposal=1, optimize=False, **opts)
    else:
        frames[0].save(buf, "GIF", optimize=False, **opts)
    write_bytes(path, buf.getvalue())
