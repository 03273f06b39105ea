#!/usr/bin/python3
"""Writes the fuzz seed corpora (fuzz/corpus/<target>/): the small files of the demo artpack
and small odd files of every kind the readers meet (palette, 16-bit, interlaced, progressive,
grayscale, CMYK, EXIF turns, animated, truncated, tiny modules in four formats, short MPEG
streams). Deterministic; run again after changing it and commit the result."""
import io
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile

from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "fuzz", "corpus")
sys.path.insert(0, os.path.join(ROOT, "tools", "music"))


def put(target, name, data):
    folder = os.path.join(OUT, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def artpack(target, extensions, limit=50_000):
    for sub in ("GFX", "ASCII", "Music"):
        folder = os.path.join(ROOT, "content", "Artpack", sub)
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if name.lower().endswith(extensions) and os.path.getsize(path) <= limit:
                shutil.copy(path, os.path.join(OUT, target, "artpack-" + name))


def gradient(mode, w, h):
    img = Image.new("RGBA", (w, h))
    img.putdata([((x * 37) % 256, (y * 53) % 256, (x * y) % 256, (x * 29 + y * 7) % 256)
                 for y in range(h) for x in range(w)])
    return img.convert(mode)


def encoded(img, fmt, **kw):
    buf = io.BytesIO()
    img.save(buf, fmt, **kw)
    return buf.getvalue()


def pngs():
    seeds = {
        "rgb.png": encoded(gradient("RGB", 13, 7), "PNG"),
        "rgba.png": encoded(gradient("RGBA", 9, 9), "PNG"),
        "gray.png": encoded(gradient("L", 17, 3), "PNG"),
        "gray-alpha.png": encoded(gradient("LA", 5, 6), "PNG"),
        "bilevel.png": encoded(gradient("1", 19, 5), "PNG"),
        "palette.png": encoded(gradient("P", 11, 4), "PNG"),
        "palette-trns.png": encoded(gradient("P", 6, 6), "PNG", transparency=3),
        "gray16.png": encoded(gradient("L", 7, 5).convert("I;16"), "PNG"),
        "one-pixel.png": encoded(Image.new("RGB", (1, 1), (255, 0, 0)), "PNG"),
    }
    seeds["truncated.png"] = seeds["rgb.png"][: len(seeds["rgb.png"]) * 2 // 3]
    for name, data in seeds.items():
        if data:
            put("picture_png", name, data)
    artpack("picture_png", (".png",))


def exif_segment(orientation, big_endian):
    e = ">" if big_endian else "<"
    tiff = (b"MM" if big_endian else b"II") + struct.pack(e + "HI", 42, 8)
    tiff += struct.pack(e + "H", 1) + struct.pack(e + "HHIHH", 0x112, 3, 1, orientation, 0)
    tiff += struct.pack(e + "I", 0)
    return b"Exif\0\0" + tiff


def jpegs():
    base = gradient("RGB", 24, 16)
    seeds = {
        "baseline.jpg": encoded(base, "JPEG", quality=80),
        "progressive.jpg": encoded(base, "JPEG", quality=70, progressive=True),
        "gray.jpg": encoded(base.convert("L"), "JPEG"),
        "cmyk.jpg": encoded(base.convert("CMYK"), "JPEG"),
        "444.jpg": encoded(base, "JPEG", subsampling=0),
        "422.jpg": encoded(base, "JPEG", subsampling=1),
        "odd-size.jpg": encoded(gradient("RGB", 7, 3), "JPEG"),
    }
    for o in range(1, 9):
        seeds[f"exif-{o}.jpg"] = encoded(base, "JPEG", exif=exif_segment(o, o % 2 == 0))
    seeds["truncated.jpg"] = seeds["progressive.jpg"][: len(seeds["progressive.jpg"]) // 2]
    for name, data in seeds.items():
        put("picture_jpeg", name, data)
    artpack("picture_jpeg", (".jpg", ".jpeg"))
    for o in range(1, 9):
        put("exif", f"orientation-{o}-{'mm' if o % 2 == 0 else 'ii'}", exif_segment(o, o % 2 == 0))
    put("exif", "empty-ifd", b"Exif\0\0II*\0\x08\0\0\0\0\0\0\0\0\0")
    put("exif", "no-header", b"XMP\0")


def gifs():
    frames = [gradient("P", 10, 8).rotate(90 * i) for i in range(3)]
    buf = io.BytesIO()
    frames[0].save(buf, "GIF", save_all=True, append_images=frames[1:], duration=[30, 0, 500],
                   loop=0, transparency=2, disposal=[1, 2, 3])
    animated = buf.getvalue()
    seeds = {
        "still.gif": encoded(gradient("P", 12, 5), "GIF"),
        "animated.gif": animated,
        "interlaced.gif": encoded(gradient("P", 9, 9), "GIF", interlace=True),
        "gray.gif": encoded(gradient("L", 4, 4), "GIF"),
        "truncated.gif": animated[: len(animated) * 2 // 3],
    }
    for name, data in seeds.items():
        put("picture_gif", name, data)
    artpack("picture_gif", (".gif",))


def lzw(indices, min_code_size):
    """GIF LZW data (code size byte, sub-blocks, terminator) for any code size up to 11."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    out, bits, count = bytearray(), 0, 0
    width, nxt, table = min_code_size + 1, end + 1, {}

    def emit(code):
        nonlocal bits, count
        bits |= code << count
        count += width
        while count >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            count -= 8

    emit(clear)
    prefix = None
    for k in indices:
        if prefix is None:
            prefix = k
        elif (prefix, k) in table:
            prefix = table[(prefix, k)]
        else:
            emit(prefix)
            table[(prefix, k)] = nxt
            nxt += 1
            if nxt > (1 << width) and width < 12:
                width += 1
            if nxt == 4096:
                emit(clear)
                width, nxt, table = min_code_size + 1, end + 1, {}
            prefix = k
    if prefix is not None:
        emit(prefix)
    emit(end)
    if count:
        out.append(bits & 0xFF)
    blocks = bytearray([min_code_size])
    for at in range(0, len(out), 255):
        blocks += bytes([len(out[at:at + 255])]) + out[at:at + 255]
    return bytes(blocks + b"\0")


def wide_code_gif(w, h, frames):
    """An animated GIF of 16 colours whose frames are (pixels, LZW code size) pairs."""
    palette = bytes(v for i in range(16) for v in (i * 16, 255 - i * 8, i * 5))
    out = b"GIF89a" + struct.pack("<HHBBB", w, h, 0xF3, 0, 0) + palette
    out += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    for pixels, size in frames:
        out += b"\x21\xf9\x04\x04\x04\x00\x00\x00"  # keep, 40 ms
        out += b"\x2c" + struct.pack("<HHHHB", 0, 0, w, h, 0) + lzw(pixels, size)
    return out + b";"


def gifs_wide_codes():
    """Frames with LZW code sizes 9 to 11, which giflib refuses and our own decoder reads."""
    first = [(x * y + x // 3) % 16 for y in range(5) for x in range(12)]
    second = first[::-1]
    for size in (9, 10, 11):
        put("picture_gif", f"code-size-{size}.gif", wide_code_gif(12, 5, [(first, size), (second, 2)]))
        put("gif_lzw", f"code-size-{size}", lzw(first, size))
    wide_second = wide_code_gif(12, 5, [(first, 4), (second, 11)])
    put("picture_gif", "code-size-11-second-frame.gif", wide_second)
    put("picture_gif", "code-size-11-cut.gif", wide_second[: len(wide_second) - 30])
    put("gif_lzw", "runs", lzw([0] * 5000 + [1, 2] * 2000, 11))


def bmp(width, height, bits, top_down=False):
    stride = (width * bits // 8 + 3) & ~3
    pixels = bytearray()
    for y in range(height):
        row = bytearray()
        for x in range(width):
            row += bytes([(x * 40) % 256, (y * 60) % 256, 128] + ([200] if bits == 32 else []))
        pixels += row + b"\0" * (stride - len(row))
    header = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, bits,
                         0, len(pixels), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(header) + len(pixels), 0, 0,
                               14 + len(header)) + header + pixels


def bmps():
    put("picture_bmp", "rgb24.bmp", bmp(5, 3, 24))
    put("picture_bmp", "rgb32.bmp", bmp(4, 4, 32))
    put("picture_bmp", "top-down.bmp", bmp(3, 5, 24, top_down=True))
    put("picture_bmp", "pil-rgb.bmp", encoded(gradient("RGB", 6, 2), "BMP"))
    put("picture_bmp", "truncated.bmp", bmp(8, 8, 24)[:100])
    shutil.copy(os.path.join(ROOT, "assets", "arrow_next.bmp"),
                os.path.join(OUT, "picture_bmp", "asset-arrow_next.bmp"))


def tiny_song():
    from song import Cell, Instrument, Pattern, Sample, Song
    wave = [math.sin(2 * math.pi * i / 32) for i in range(256)]
    sample = Sample("sine", wave, 8363.0, loop_start=0, loop_len=256)
    notes = [Cell(note=60 + (r % 5), ins=1, vol=48) if r % 2 == 0 else Cell() for r in range(64)]
    notes[3] = Cell(fx="volslide", param=0x02)
    notes[63] = Cell(fx="jump", param=0)
    return Song("fuzz seed", 4, 6, 125, [Instrument(sample)],
                [Pattern(64, {0: notes, 1: [Cell(note=67, ins=1, fx="vib", param=0x44)]})],
                [0], pans=[64, 192, 64, 192])


def modules():
    import it_writer, mod_writer, s3m_writer, xm_writer
    song = tiny_song()
    for ext, writer in (("mod", mod_writer), ("s3m", s3m_writer), ("xm", xm_writer),
                        ("it", it_writer)):
        data = writer.write(song)
        put("module", "tiny." + ext, data)
        if ext == "xm":
            put("module", "truncated.xm", data[: len(data) // 2])
    artpack("module", (".mod", ".s3m", ".xm", ".it"), limit=70_000)


def mp3s():
    with tempfile.TemporaryDirectory() as tmp:
        for rate, channels, name in ((44100, 2, "stereo-44k"), (22050, 1, "mono-22k"),
                                     (32000, 2, "stereo-32k")):
            raw = os.path.join(tmp, name + ".raw")
            with open(raw, "wb") as f:
                for i in range(rate // 4):
                    v = int(12000 * math.sin(2 * math.pi * 440 * i / rate))
                    f.write(struct.pack("<h", v) * channels)
            out = os.path.join(tmp, name + ".mp3")
            subprocess.run(["lame", "--quiet", "-r", "-s", str(rate / 1000), "--bitwidth", "16",
                            "-m", "s" if channels == 2 else "m", "-b", "32", raw, out], check=True)
            with open(out, "rb") as f:
                data = f.read()
            put("mp3", name + ".mp3", data)
        put("mp3", "id3-tagged.mp3", b"ID3\x03\0\0\0\0\0\x0aTIT2\0\0\0\0\0\0" + data)
        put("mp3", "junk-before.mp3", bytes(range(256)) * 4 + data)
        put("mp3", "truncated.mp3", data[:600])


def texts():
    samples = {
        "ascii": b"\x05Artpack.png",
        "latin": "\x04\u00c9t\u00e9 \u00e0 Z\u00fcrich.gif".encode(),
        "cjk": "\x02\u6771\u4eac\u306e\u591c.jpg".encode(),
        "emoji": "\x01\U0001F600x\U0001F4A9".encode(),
        "broken": b"\x03ab\xc3\x28\xe2\x82\xf0\x9f\x98\xed\xa0\x80\xc0\xafz",
    }
    for name, data in samples.items():
        put("name_order", name, data)
        put("utf8", name, data[1:])


if __name__ == "__main__":
    shutil.rmtree(OUT, ignore_errors=True)
    pngs(); jpegs(); gifs(); gifs_wide_codes(); bmps(); modules(); mp3s(); texts()
