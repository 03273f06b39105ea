#pragma once
// The main window's controls, in painting order (back to front), with their places, sizes,
// cursors and design-time pictures. The list box is a windowed control and lies above all.
#include <string_view>

#include "main/cursor_slots.h"

namespace artpack {

enum class ControlKind { Image, Label, PaintBox, ListBox };

struct ControlSpec {
  std::string_view name;
  ControlKind kind;
  int left, top, width, height;
  int cursor;
  bool autoSize = false;
  bool visible = true;
  std::string_view picture = {};  // embedded picture given at design time
};

inline constexpr ControlSpec kMainControls[] = {
    {"skin", ControlKind::Image, 0, 0, 800, 600, kCursorOff, true},
    {"currentsong", ControlKind::Label, 672, 215, 98, 12, kCursorOff},
    {"btnnext", ControlKind::Image, 721, 236, 18, 15, kCursorOff, true, true, "btn_next.png"},
    {"btnstop", ControlKind::Image, 709, 236, 10, 14, kCursorOn, false, true, "btn_stop.png"},
    {"btnpause", ControlKind::Image, 698, 236, 9, 15, kCursorOff, true, true, "btn_pause.png"},
    {"PaintFrame", ControlKind::PaintBox, 634, 47, 129, 57, kCursorOff},
    {"mini", ControlKind::Image, 747, 240, 14, 16, kCursorOn},
    {"shutd", ControlKind::Image, 763, 241, 12, 14, kCursorOn},
    {"btngfx", ControlKind::Image, 648, 324, 29, 25, kCursorOn},
    {"btnsfx", ControlKind::Image, 688, 328, 23, 25, kCursorOn},
    {"btnascii", ControlKind::Image, 720, 328, 33, 22, kCursorOn},
    {"btnabout", ControlKind::Image, 755, 328, 18, 25, kCursorOn},
    {"vcntrl", ControlKind::Image, 650, 255, 100, 3, kCursorOn},
    {"btnprev", ControlKind::Image, 668, 236, 18, 15, kCursorOff, true, true, "btn_prev.png"},
    {"btnplay", ControlKind::Image, 687, 236, 11, 15, kCursorOff, true, true, "btn_play.png"},
    {"btnprevh", ControlKind::Image, 668, 236, 18, 15, kCursorOn, false, false, "btn_prev_h.png"},
    {"btnplayh", ControlKind::Image, 688, 236, 11, 15, kCursorOn, true, false, "btn_play_h.png"},
    {"btnpauseh", ControlKind::Image, 698, 236, 9, 15, kCursorOn, true, false, "btn_pause_h.png"},
    {"btnstoph", ControlKind::Image, 709, 236, 11, 15, kCursorOn, true, false, "btn_stop_h.png"},
    {"btnnexth", ControlKind::Image, 721, 236, 18, 15, kCursorOn, true, false, "btn_next_h.png"},
    {"imgbox", ControlKind::Image, 157, 200, 466, 273, kCursorOff},
    {"unten", ControlKind::Image, 157, 473, 467, 126, kCursorOff, true},
    {"oben", ControlKind::Image, 151, 0, 478, 200, kCursorOff},
    {"i_ani", ControlKind::Image, 707, 266, 25, 44, kCursorOff},
    {"light", ControlKind::Image, 325, 489, 47, 25, kCursorOff},
    {"winani", ControlKind::Image, 53, 438, 49, 24, kCursorOff},
    {"s2", ControlKind::Image, 673, 496, 10, 16, kCursorOff},
    {"s1", ControlKind::Image, 88, 234, 21, 14, kCursorOff},
    {"winani2", ControlKind::Image, 49, 391, 54, 32, kCursorOff},
    {"s3", ControlKind::Image, 78, 506, 7, 12, kCursorOff},
    {"files", ControlKind::ListBox, 640, 116, 133, 88, kCursorOn},
};

}  // namespace artpack
