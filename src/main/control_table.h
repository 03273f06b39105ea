#pragma once
// The main window's controls, in painting order (back to front), with the member of TForm1
// each one is made into, its place, size, cursor and design-time picture. The list box is a
// windowed control and lies above all. The member's type is the control's kind: a misspelt
// member, or a member that is no control, does not build.
#include <span>
#include <string_view>
#include <variant>

#include "main/cursor_slots.h"
#include "main/form1.h"

namespace artpack {

using ControlMember = std::variant<tk::Image * TForm1::*, tk::Label * TForm1::*,
                                   tk::PaintBox * TForm1::*, tk::ListBox * TForm1::*>;

struct ControlRow {
  std::string_view name;
  ControlMember member;
  int left, top, width, height;
  int cursor;
  bool autoSize = false;
  bool visible = true;
  std::string_view picture = {};  // embedded picture given at design time
};

inline constexpr ControlRow kMainControls[] = {
    {"skin", &TForm1::skin, 0, 0, 800, 600, kCursorOff, true},
    {"currentsong", &TForm1::currentsong, 672, 215, 98, 12, kCursorOff},
    {"btnnext", &TForm1::btnnext, 721, 236, 18, 15, kCursorOff, true, true, "btn_next.png"},
    {"btnstop", &TForm1::btnstop, 709, 236, 10, 14, kCursorOn, false, true, "btn_stop.png"},
    {"btnpause", &TForm1::btnpause, 698, 236, 9, 15, kCursorOff, true, true, "btn_pause.png"},
    {"PaintFrame", &TForm1::PaintFrame, 634, 47, 129, 57, kCursorOff},
    {"mini", &TForm1::mini, 747, 240, 14, 16, kCursorOn},
    {"shutd", &TForm1::shutd, 763, 241, 12, 14, kCursorOn},
    {"btngfx", &TForm1::btngfx, 648, 324, 29, 25, kCursorOn},
    {"btnsfx", &TForm1::btnsfx, 688, 328, 23, 25, kCursorOn},
    {"btnascii", &TForm1::btnascii, 720, 328, 33, 22, kCursorOn},
    {"btnabout", &TForm1::btnabout, 755, 328, 18, 25, kCursorOn},
    {"vcntrl", &TForm1::vcntrl, 650, 255, 100, 3, kCursorOn},
    {"btnprev", &TForm1::btnprev, 668, 236, 18, 15, kCursorOff, true, true, "btn_prev.png"},
    {"btnplay", &TForm1::btnplay, 687, 236, 11, 15, kCursorOff, true, true, "btn_play.png"},
    {"btnprevh", &TForm1::btnprevh, 668, 236, 18, 15, kCursorOn, false, false, "btn_prev_h.png"},
    {"btnplayh", &TForm1::btnplayh, 688, 236, 11, 15, kCursorOn, true, false, "btn_play_h.png"},
    {"btnpauseh", &TForm1::btnpauseh, 698, 236, 9, 15, kCursorOn, true, false, "btn_pause_h.png"},
    {"btnstoph", &TForm1::btnstoph, 709, 236, 11, 15, kCursorOn, true, false, "btn_stop_h.png"},
    {"btnnexth", &TForm1::btnnexth, 721, 236, 18, 15, kCursorOn, true, false, "btn_next_h.png"},
    {"imgbox", &TForm1::imgbox, 157, 200, 466, 273, kCursorOff},
    {"unten", &TForm1::unten, 157, 473, 467, 126, kCursorOff, true},
    {"oben", &TForm1::oben, 151, 0, 478, 200, kCursorOff},
    {"i_ani", &TForm1::i_ani, 707, 266, 25, 44, kCursorOff},
    {"light", &TForm1::light, 325, 489, 47, 25, kCursorOff},
    {"winani", &TForm1::winani, 53, 438, 49, 24, kCursorOff},
    {"s2", &TForm1::s2, 673, 496, 10, 16, kCursorOff},
    {"s1", &TForm1::s1, 88, 234, 21, 14, kCursorOff},
    {"winani2", &TForm1::winani2, 49, 391, 54, 32, kCursorOff},
    {"s3", &TForm1::s3, 78, 506, 7, 12, kCursorOff},
    {"files", &TForm1::files, 640, 116, 133, 88, kCursorOn},
};

// The name of the first row that repeats an earlier row's name or member (empty when each
// control is listed once): two rows made into one member would leave the first control
// unreachable, and find() would see only one of two controls of the same name.
constexpr std::string_view ControlListedTwice(std::span<const ControlRow> rows) {
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (rows[i].name == rows[j].name || rows[i].member == rows[j].member) return rows[i].name;
  return {};
}
static_assert(ControlListedTwice(kMainControls).empty(),
              "a control of the main window is listed twice in kMainControls");

}  // namespace artpack
