#pragma once
// A font as the program asks for it: a face name ("Verdana", "Lucida Console", ...), a size
// in points at 96 dpi or a character height in pixels, bold, and a colour.
#include <string>

#include "toolkit/color.h"

namespace tk {

struct Font {
  std::string face = "MS Sans Serif";
  int sizePt = 8;    // used when heightPx is 0
  int heightPx = 0;  // character height (em) in pixels; wins over sizePt when set
  bool bold = false;
  Color color = colors::black;

  // The em size in pixels that the font renders at.
  int emPixels() const { return heightPx > 0 ? heightPx : (sizePt * 96 + 36) / 72; }
  bool operator==(const Font&) const = default;
};

}  // namespace tk
