#pragma once
// The program's pointer images, by slot of the program-wide cursor table (registered at
// start-up from cursor_off.png and cursor_on.png).

namespace artpack {

inline constexpr int kWindowCursor = 0;  // a control with it shows its window's cursor
inline constexpr int kCursorOff = 1;     // the plain pointer
inline constexpr int kCursorOn = 2;      // the pointer over something to click

}  // namespace artpack
