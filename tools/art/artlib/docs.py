"""Pictures for readers in docs/artwork: the skin, the strips, the small pictures, the GFX."""
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from . import imageio as io
from . import palette as P

LABEL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def checker_key(px, cell=8):
    """Replace key-coloured pixels with a grey checkerboard, as image editors show holes."""
    h, w, _ = px.shape
    yy, xx = np.mgrid[0:h, 0:w]
    board = np.where(((yy // cell + xx // cell) % 2)[..., None] == 0, 70, 100).astype(np.uint8)
    out = px.copy()
    key = np.all(px == P.KEY, axis=2)
    out[key] = np.repeat(board, 3, axis=2)[key]
    return out


def _font(size):
    return ImageFont.truetype(LABEL_FONT, size)


def strip_sheet(name, frames, scale=3, cols=8):
    cols = min(cols, len(frames))
    fw, fh = frames[0].w * scale, frames[0].h * scale
    rows = (len(frames) + cols - 1) // cols
    pad, lab = 8, 14
    sheet = Image.new("RGB", (cols * (fw + pad) + pad, rows * (fh + pad + lab) + pad + 24),
                      (24, 26, 34))
    d = ImageDraw.Draw(sheet)
    d.text((pad, 4), f"{name}: {len(frames)} frames of {frames[0].w} x {frames[0].h}",
           font=_font(13), fill=(220, 230, 230))
    for i, f in enumerate(frames):
        x = pad + (i % cols) * (fw + pad)
        y = 24 + pad + (i // cols) * (fh + pad + lab)
        sheet.paste(f.image().resize((fw, fh), Image.NEAREST), (x, y))
        d.text((x, y + fh + 1), str(i), font=_font(10), fill=(150, 160, 170))
    return sheet


def ui_sheet(arrows, cursors, buttons, icons):
    sheet = Image.new("RGB", (640, 560), (24, 26, 34))
    d = ImageDraw.Draw(sheet)
    f, small = _font(12), _font(10)
    grey, light = (150, 160, 170), (220, 230, 230)
    d.text((10, 6), "viewer arrows, 3x (key colour shown as a checkerboard)", font=f, fill=light)
    for i, (name, px) in enumerate(arrows):
        img = Image.fromarray(checker_key(px, 4), "RGB").resize((117, 129), Image.NEAREST)
        sheet.paste(img, (10 + i * 155, 26))
        d.text((10 + i * 155, 158), name, font=small, fill=grey)
    d.text((10, 182), "cursors on dark and on light, 3x", font=f, fill=light)
    for i, (name, img) in enumerate(cursors):
        for j, bg in enumerate(((10, 12, 20), (230, 230, 225))):
            tile = Image.new("RGBA", (32, 32), (*bg, 255))
            tile.alpha_composite(img)
            sheet.paste(tile.convert("RGB").resize((96, 96), Image.NEAREST),
                        (10 + (2 * i + j) * 104, 202))
        d.text((10 + 2 * i * 104, 302), name, font=small, fill=grey)
    d.text((10, 326), "transport buttons, 3x: normal above, lit below", font=f, fill=light)
    x = 10
    for name, (normal, lit) in buttons.items():
        for k, c in enumerate((normal, lit)):
            sheet.paste(c.image().resize((c.w * 3, c.h * 3), Image.NEAREST), (x, 346 + k * 52))
        x += normal.w * 3 + 8
    d.text((300, 326), "icons 16, 32, 64 (and 4x)", font=f, fill=light)
    x = 300
    for c in icons:
        sheet.paste(c.image(), (x, 346))
        x += c.w + 10
    big = icons[1].image().resize((128, 128), Image.NEAREST)
    sheet.paste(big, (300, 420))
    sheet.paste(icons[0].image().resize((64, 64), Image.NEAREST), (440, 420))
    return sheet


def contact_sheet(paths, cols=4, tw=220, th=150):
    rows = (len(paths) + cols - 1) // cols
    sheet = Image.new("RGB", (cols * (tw + 10) + 10, rows * (th + 30) + 10), (24, 26, 34))
    d = ImageDraw.Draw(sheet)
    for i, p in enumerate(sorted(paths, key=lambda s: os.path.basename(s).lower())):
        im = Image.open(p)
        label = f"{os.path.basename(p)}  {im.width}x{im.height}"
        im = im.convert("RGBA")
        im.thumbnail((tw, th))
        tile = Image.new("RGBA", im.size, (50, 52, 60, 255))
        tile.alpha_composite(im)
        x = 10 + (i % cols) * (tw + 10)
        y = 10 + (i // cols) * (th + 30)
        sheet.paste(tile.convert("RGB"), (x + (tw - im.width) // 2, y + (th - im.height) // 2))
        d.text((x, y + th + 4), label, font=_font(10), fill=(180, 190, 200))
    return sheet


README = """# Artwork previews

Pictures for readers, made by tools/art/generate.py with the rest of the artwork: the skin (key colour as a checkerboard), each sprite strip as a sheet, the arrows, cursors, buttons and icons, and contact sheets of the demo pictures and text art.
Regenerate with `/usr/bin/python3 tools/art/generate.py`; `tools/art/check_reproducible.sh` confirms the committed files match.
"""


def build(out, skin_px, strips, arrows, cursors, buttons, icons, gfx_paths, ascii_paths):
    d = out + "/docs/artwork/"
    written = []

    def save(name, img):
        io.save_png(d + name, img)
        written.append(d + name)

    save("skin_preview.png", Image.fromarray(checker_key(skin_px), "RGB"))
    for name, frames in strips.items():
        save(f"strip_{name}_sheet.png", strip_sheet(name, frames))
    save("small_pictures.png", ui_sheet(arrows, cursors, buttons, icons))
    save("gfx_contact_sheet.png", contact_sheet(gfx_paths))
    save("ascii_contact_sheet.png", contact_sheet(ascii_paths, cols=5, tw=210, th=200))
    io.write_bytes(d + "README.md", README.encode())
    written.append(d + "README.md")
    return written
