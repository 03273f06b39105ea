#pragma once
// Text for the canvas: measures and rasterises through the glyph source that the backend
// installed, and keeps the masks of the strings drawn again and again by the animations.
#include <memory>
#include <string>
#include <string_view>

#include "toolkit/font.h"
#include "toolkit/glyph_source.h"

namespace tk {

class TextRenderer {
 public:
  static TextRenderer& instance();

  // Installs the glyph source (the Application does, from its backend). It must outlive
  // every later drawing of text; installing another one forgets the cached masks.
  void use(GlyphSource& source);

  // The text cell of `text`: its advance width and the font's line height.
  int textWidth(const Font& font, std::string_view text);
  int lineHeight(const Font& font);
  // Coverage of `text`, exactly textWidth x lineHeight. Cached: the same strings are drawn
  // every frame by the animations.
  const TextMask& render(const Font& font, std::string_view text);

  ~TextRenderer();

 private:
  TextRenderer();
  GlyphSource& source();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Replaces bytes that are not valid UTF-8 with U+FFFD, so any file name can be shown.
std::string sanitizeUtf8(std::string_view text);

}  // namespace tk
