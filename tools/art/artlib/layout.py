"""Places on the 800 x 600 skin (window coordinates): x, y, w, h."""

SKIN_W, SKIN_H = 800, 600

SPECTRUM = (634, 47, 129, 57)
LIST = (640, 116, 133, 88)
NOW_PLAYING = (672, 215, 98, 12)
VOLUME = (650, 255, 100, 3)
PREVIEW = (157, 200, 466, 273)

TRANSPORT = {            # name: (x, y, w, h); the pictures of the same names cover them
    "prev": (668, 236, 18, 15),
    "play": (687, 236, 11, 15),
    "pause": (698, 236, 9, 15),
    "stop": (709, 236, 11, 15),
    "next": (721, 236, 18, 15),
}
PLAY_HIGHLIGHT_X = 688   # the highlighted play picture lies one pixel to the right

CATEGORY = {
    "GFX": (648, 324, 29, 25),
    "SFX": (688, 328, 23, 25),
    "ASCII": (720, 328, 33, 22),
    "?": (755, 328, 18, 25),
}
MINIMISE = (747, 240, 14, 16)
CLOSE = (763, 241, 12, 14)

PANEL_LOWER = (157, 473, 467, 126)
PANEL_UPPER = (151, 0, 478, 200)

SPRITES = {              # name: (x, y, frame w, frame h, frames)
    "iani": (707, 266, 25, 44, 31),
    "light": (325, 489, 47, 25, 2),
    "winani": (53, 438, 49, 24, 20),
    "winani2": (49, 391, 54, 32, 38),
}

HOTSPOTS = {"s1": (88, 234, 21, 14), "s2": (673, 496, 10, 16), "s3": (78, 506, 7, 12)}

# Towers that frame the preview screen.
LEFT_TOWER = (10, 150)      # x range
RIGHT_TOWER = (626, 793)    # x range
