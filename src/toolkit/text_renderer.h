#pragma once
// Rasterises text for the canvas. Faces are resolved through fontconfig to the system's
// substitutes (the program asks for Windows face names); glyphs come from SDL_ttf.
// Rendering needs no display, so the headless backend draws the very same pixels.
#include <cstdint>
#include <memory>
#include <string>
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

class TextRenderer {
 public:
  static TextRenderer& instance();

  // The text cell of `text`: its advance width and the font's line height.
  int textWidth(const Font& font, std::string_view text);
  int lineHeight(const Font& font);
  // Coverage of `text`, exactly textWidth x lineHeight. Cached: the same strings are drawn
  // every frame by the animations.
  const TextMask& render(const Font& font, std::string_view text);

  // The font file that a face resolves to (for tests and diagnostics).
  std::string resolveFile(const std::string& face, bool bold);

  ~TextRenderer();

 private:
  TextRenderer();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Replaces bytes that are not valid UTF-8 with U+FFFD, so any file name can be shown.
std::string sanitizeUtf8(std::string_view text);

}  // namespace tk
