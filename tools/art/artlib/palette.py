"""The release's night palette: dark blues, teal neon, warm windows."""
from .canvas import rgb

KEY = (255, 0, 255)
BLACK = (0, 0, 0)

NIGHT0 = rgb("07080F")      # deepest shadow
NIGHT1 = rgb("0D1020")
NIGHT2 = rgb("141830")
NIGHT3 = rgb("1D2340")
NIGHT4 = rgb("283056")
HAZE = rgb("343C68")

STEEL0 = rgb("161A26")
STEEL1 = rgb("232938")
STEEL2 = rgb("353D52")
STEEL3 = rgb("4C5670")
STEEL4 = rgb("6E7A96")

TEAL = rgb("4FB49E")        # the release's title colour
TEAL_HI = rgb("9AF5E0")
TEAL_MID = rgb("2E8273")
TEAL_LO = rgb("164A42")
TEAL_DEEP = rgb("0C2A27")

WARM_HI = rgb("FFE3A0")
WARM = rgb("F4B860")
WARM_MID = rgb("C07A38")
WARM_LO = rgb("5A3A22")
WINDOW_OFF = rgb("1A1F33")

PINK = rgb("FF5C9A")
PINK_LO = rgb("6A2446")
RED = rgb("FF4040")
RED_LO = rgb("5A1616")
MOON = rgb("E6EEDD")
