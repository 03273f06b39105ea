"""The main window's frame where it stands still, for tests that compare one frame with
another taken at another scale or on another display: shared by the X and Wayland tests."""
import time

# The analyser follows what is heard, the song's name scrolls and the scenery's sprites play
# when they will: each may rest a while and then move (src/main/control_table.h).
MOVING = [(634, 47, 129, 57), (672, 215, 98, 12), (707, 266, 25, 44), (325, 489, 47, 25),
          (53, 438, 49, 24), (673, 496, 10, 16), (88, 234, 21, 14), (49, 391, 54, 32), (78, 506, 7, 12)]


def still_frame(shoot):
    """Three of `shoot`'s frames (logical pixels) a while apart: the last, and where all three
    agree and nothing of the moving parts lies."""
    shots = []
    for _ in range(3):
        shots.append(shoot())
        time.sleep(0.4)
    still = (shots[0] == shots[1]) & (shots[1] == shots[2])
    for x, y, w, h in MOVING:
        still[y:y + h, x:x + w] = False
    return shots[-1], still
