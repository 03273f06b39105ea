"""Pixel sprites of our own: the figure in its poses, the cat, the switch, the cloud."""
from .canvas import rgb

FIG = {
    'h': rgb("2B1B16"),   # hair
    's': rgb("E3A97E"),   # skin
    'S': rgb("B67D5A"),   # skin in shade
    'e': rgb("140C0A"),   # eyes
    'j': rgb("2F8F80"),   # teal jacket
    'J': rgb("5CC7AE"),   # jacket highlight
    'p': rgb("262A44"),   # trousers
    'b': rgb("0C0C12"),   # shoes
    'w': rgb("F2F2EC"),   # white (stars, eyes)
    'y': rgb("FFE070"),   # dizzy stars
    'o': rgb("0A0A10"),   # outline
}

# Walking to the left, 8 x 15: two contact poses and two passing poses.
WALK_LEFT = [
    ["...hhh..", "..hhhhh.", "..shhhh.", ".essshh.", "..sssh..", "...ss...", "..jjjj..",
     ".jJjjjj.", ".sJjjjj.", "..jjjjs.", "..pppp..", ".pp..pp.", ".pp...pp", "pp....pp",
     "bb.....b"],
    ["...hhh..", "..hhhhh.", "..shhhh.", ".essshh.", "..sssh..", "...ss...", "..jjjj..",
     "..Jjjj..", "..Jjjj..", "..sjjs..", "..pppp..", "...pp...", "...pp...", "...pp...",
     "..bbb..."],
    ["...hhh..", "..hhhhh.", "..shhhh.", ".essshh.", "..sssh..", "...ss...", "..jjjj..",
     ".jjjjJj.", ".jjjjJs.", ".sjjjj..", "..pppp..", ".pp..pp.", "pp...pp.", "pp....pp",
     "b.....bb"],
    ["...hhh..", "..hhhhh.", "..shhhh.", ".essshh.", "..sssh..", "...ss...", "..jjjj..",
     "..jJjj..", "..jJjj..", "..sjjs..", "..pppp..", "..pp.p..", "..pp.p..", "..p..p..",
     ".bb..bb."],
]
STAND_LEFT = ["...hhh..", "..hhhhh.", "..shhhh.", ".essshh.", "..sssh..", "...ss...",
              "..jjjj..", ".jJjjjj.", ".jJjjjj.", ".sjjjjs.", "..pppp..", "..pppp..",
              "..pp.p..", "..pp.p..", ".bbb.bb."]

# Facing the viewer, 7 wide.
FRONT = ["..hhh..", ".hhhhh.", ".hsssh.", ".sesess", ".sssss.", "..sss..", ".jjjjj.",
         "jjJjJjj", "jjJjJjj", "sjjjjjs", "s.jjj.s", ".ppppp.", ".pp.pp.", ".pp.pp.",
         ".pp.pp.", ".bb.bb."]
HEAD_LOOK = {
    "ahead": ["..hhh..", ".hhhhh.", ".hsssh.", ".sesess", ".sssss.", "..sss..", ".jjjjj.",
              "jjJjJjj", "jjjjjjj"],
    "left": ["..hhh..", ".hhhhh.", ".ssshh.", ".esesh.", ".sssss.", "..sss..", ".jjjjj.",
             "jjJjJjj", "jjjjjjj"],
    "right": ["..hhh..", ".hhhhh.", ".hhsss.", ".hsese.", ".sssss.", "..sss..", ".jjjjj.",
              "jjJjJjj", "jjjjjjj"],
    "down": ["..hhh..", ".hhhhh.", ".hhhhh.", ".sssss.", ".esese.", "..sss..", ".jjjjj.",
             "jjJjJjj", "jjjjjjj"],
}
# Arms up while falling.
FALL = ["s.....s", "s.hhh.s", "jhhhhhj", "jhssshj", ".sesess", ".sssss.",
        "..sss..", ".jjjjj.", ".jJjJj.", ".jjjjj.", ".ppppp.", "pp...pp", "pp...pp",
        "b.....b"]
# Lying on the ledge, head to the left.
LYING = [".hh............", "hhsjjjjjppppp..", "hsejJjJjpppppbb", "hsssjjjjpp....b",
         ".ss.s..s......."]

CAT = {
    'k': rgb("08080C"), 'g': rgb("9AF540"), 'n': rgb("2A2A36"),
}
CAT_SIT = [".k....k...", ".kk..kk...", ".kkkkkk...", ".kgkkgk...", ".kkkkkk...",
           "..knnk....", "..kkkk....", ".kkkkkk...", ".kkkkkk...", "kkkkkkkk..",
           "kkkkkkkk..", "kkkkkkkk.k", "kkkkkkkk.k", "kkkkkkkkkk", ".kkkkkkkk.",
           ".kk..kk..."]

SWITCH_PAL = {'o': rgb("0A0B10"), 'g': rgb("5A6478"), 'G': rgb("8A96AE"), 'd': rgb("2A3040"),
              'l': rgb("D8D8D0"), 'r': rgb("FF3030"), 'y': rgb("E8C840")}
SWITCH = ["ooooooo", "oGGGGGo", "ogyyydo", "ogdddgo", "ogdldgo", "ogdldgo",
          "ogdlldo", "ogdddgo", "ogdddgo", "ogrdddo", "odddddo", "ooooooo"]


def mirror(rows):
    return [r[::-1] for r in rows]


def size(rows):
    return max(len(r) for r in rows), len(rows)
