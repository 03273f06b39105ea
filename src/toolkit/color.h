#pragma once
// 24-bit colours, stored as 0x00RRGGBB (the layout of an XRGB8888 surface).
#include <cstdint>

namespace tk {

using Color = uint32_t;

constexpr Color rgb(int r, int g, int b) {
  return (Color(r & 255) << 16) | (Color(g & 255) << 8) | Color(b & 255);
}
constexpr int red(Color c) { return (c >> 16) & 255; }
constexpr int green(Color c) { return (c >> 8) & 255; }
constexpr int blue(Color c) { return c & 255; }

namespace colors {
constexpr Color black = 0x000000;
constexpr Color white = 0xFFFFFF;
constexpr Color silver = 0xC0C0C0;
constexpr Color gray = 0x808080;
constexpr Color green = 0x008000;
constexpr Color magenta = 0xFF00FF;
}  // namespace colors

}  // namespace tk
