#pragma once
// Where the glyphs of drawn text come from. A backend supplies one (both backends share the
// fonts embedded in the program), so the toolkit itself needs no font library.
#include <cstdint>
#include <string_view>
#include <vector>

#include "toolkit/font.h"

namespace tk {

// Coverage of one line of text: width x height bytes, 0 (none) .. 255 (full).
struct TextMask {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> coverage;
};

class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  // The advance width of `text` (valid UTF-8) in pixels.
  virtual int textWidth(const Font& font, std::string_view text) = 0;
  // The font's line height in pixels.
  virtual int lineHeight(const Font& font) = 0;
  // Coverage of `text` (valid UTF-8), exactly textWidth x lineHeight.
  virtual TextMask render(const Font& font, std::string_view text) = 0;
};

}  // namespace tk
