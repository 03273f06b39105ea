"""Composes the 800 x 600 skin and cuts its outline with the key colour."""
import numpy as np

from .canvas import Canvas
from . import palette as P
from . import city, panel, rooms, details, silhouette
from .layout import SPRITES, HOTSPOTS, SKIN_W, SKIN_H

SEED = 0x4B72


def _sub(c, name):
    x, y, w, h, _ = SPRITES[name]
    return c.crop(x, y, w, h), (x, y)


def draw_rest_scenes(c):
    """The sprites' places as the skin shows them when nothing plays."""
    for name, fn in (("winani", rooms.room_winani), ("winani2", rooms.room_winani2),
                     ("iani", rooms.iani_window)):
        sub, (x, y) = _sub(c, name)
        fn(sub)
        c.paste(sub, x, y)
    sub, (x, y) = _sub(c, "light")
    c.paste(sub, x, y)


def street_lamp(c):
    """Pole and arm of the lamp; the skin's glow is the lamp's dim state."""
    lx, ly = rooms.LAMP_ORIGIN
    c.rect(lx + 44, ly + 1, 2, 60, P.STEEL2)
    c.rect(lx + 44, ly + 1, 1, 60, P.STEEL3)
    c.rect(lx + 30, ly + 2, 15, 2, P.STEEL2)
    c.rect(lx + 42, ly + 58, 6, 3, P.STEEL1)
    # a dim pool of light on the pavement
    c.blend_rect(lx + 8, 551, 30, 2, P.WARM, 0.3)
    c.blend_rect(lx + 14, 553, 18, 2, P.WARM, 0.2)
    sub = c.crop(lx, ly, 47, 25)
    rooms.lamp_light(sub, bright=False)
    c.paste(sub, lx, ly)


def bloom(c, inside):
    """Bright pixels (lit windows, neon) spill a soft light around them."""
    from .canvas import box_blur
    lum = c.px.astype(np.float32).max(axis=2) / 255.0
    src = np.clip((lum - 0.55) / 0.45, 0, 1) * inside
    f = box_blur(box_blur(src, 3), 3)
    light = np.zeros_like(c.px, dtype=np.float32)
    for k in range(3):
        ch = c.px[..., k].astype(np.float32) * src
        light[..., k] = box_blur(box_blur(ch, 3), 3)
    out = c.px.astype(np.float32) + light * 0.55
    keep = _black_areas()
    out[keep] = c.px[keep]
    c.px = np.clip(out, 0, 255).astype(np.uint8)


def _black_areas():
    from .layout import LIST, NOW_PLAYING, PREVIEW, SPECTRUM, VOLUME
    m = np.zeros((SKIN_H, SKIN_W), bool)
    for x, y, w, h in (LIST, NOW_PLAYING, PREVIEW, SPECTRUM, VOLUME):
        m[y:y + h, x:x + w] = True
    return m


def rim_light(c, inside):
    """Moonlit top edges of every roof: pixels whose upper neighbour is outside."""
    top = inside.copy()
    top[1:, :] &= ~inside[:-1, :]
    top[0, :] = inside[0, :]
    c.px[top] = (c.px[top] * 0.4 + np.array(P.STEEL4) * 0.6).astype(np.uint8)


def apply_key(c, inside):
    px = c.px
    hit = inside & np.all(px == P.KEY, axis=2)
    px[hit] = (254, 0, 254)                  # never the key colour by accident
    px[~inside] = P.KEY


def render():
    rng = np.random.default_rng(SEED)
    c = Canvas(SKIN_W, SKIN_H, P.NIGHT1)
    inside = silhouette.build()
    city.skyline(c, rng)
    city.moon(c)
    city.sign_board(c)
    city.left_tower(c, rng)
    details.left_ground_floor(c, rng)
    city.screen_frame(c, rng)
    city.street(c, rng)
    panel.facade(c, rng)
    panel.console_plate(c)
    panel.spectrum_screen(c)
    panel.list_screen(c)
    panel.now_playing(c)
    panel.transport_plate(c)
    panel.window_controls(c)
    panel.volume_groove(c)
    panel.category_buttons(c)
    tower_windows(c, rng)
    panel.lower_facade(c, rng)
    details.open_sign(c, *HOTSPOTS["s1"][:2])
    details.cat(c, *HOTSPOTS["s2"][:2])
    details.switch_box(c, *HOTSPOTS["s3"][:2])
    city.shop_interiors(c)
    city.car(c, 236, 562, (120, 40, 60), 1)
    city.car(c, 470, 574, (40, 70, 110), -1)
    city.haze(c)
    bloom(c, inside)
    street_lamp(c)
    draw_rest_scenes(c)
    rim_light(c, inside)
    apply_key(c, inside)
    return c, inside


def tower_windows(c, rng):
    """The row of windows of the right tower in which the i_ani window sits, and its cornice."""
    from .facade import ledge
    x, y = SPRITES["iani"][:2]
    for wx in (635, 671, 743):
        sub = c.crop(wx, y, 25, 44)
        rooms._window_frame(sub, 2, 1, 21, 21)
        gx0, gy0, gx1, gy1 = rooms.IANI_GLASS
        lit = wx == 671
        sub.vgradient(gx0, gy0, gx1 - gx0 + 1, gy1 - gy0 + 1,
                      P.TEAL if lit else P.WINDOW_OFF, P.TEAL_LO if lit else P.NIGHT0)
        if not lit:
            sub.put(gx0 + 1, gy0 + 1, P.STEEL3)
        rooms._sill(sub, 1, 22, 23)
        c.paste(sub, wx, y)
    ledge(c, 626, y + rooms.IANI_LEDGE_Y, 167)
