#pragma once
// Input and window events as the backends deliver them to the Application.
#include <cstdint>

#include "toolkit/geometry.h"

namespace tk {

using WindowId = int;

enum class MouseButton { Left, Right, Middle };

enum class Key { None, Escape, Left, Right, Up, Down, Home, End, PageUp, PageDown, Return, Other };

struct Event {
  enum class Type {
    MouseMove,
    MouseDown,
    MouseUp,
    Wheel,    // `wheel` notches, positive away from the user
    KeyDown,  // `key`
    KeyChar,  // `ch`: a typed character (Esc arrives as 27, Return as 13)
    Quit,     // the session asks the program to end
    Close,    // the window manager (or Alt+F4) asks to close `window`
    Expose,   // the window system lost the window's pixels: present everything again
    AudioDeviceRemoved,
    Ready,  // a watched file descriptor `fd` can be read (or written, when asked)
  };
  Type type = Type::MouseMove;
  WindowId window = 0;
  Point pos;  // client coordinates of `window`
  MouseButton button = MouseButton::Left;
  int wheel = 0;
  Key key = Key::None;
  char32_t ch = 0;
  uint32_t device = 0;  // AudioDeviceRemoved: the platform's id of the device
  int fd = -1;          // Ready: the watched file descriptor
};

}  // namespace tk
