#pragma once
// The glyph source of both backends: SDL_ttf over the DejaVu fonts embedded in the program,
// opened from memory. No font is looked up on the machine, so text looks the same everywhere.
#include "toolkit/glyph_source.h"

namespace tk::fonts {

// The one process-wide instance (fonts stay open until the program ends).
GlyphSource& embeddedGlyphs();

}  // namespace tk::fonts
