#pragma once
// The glyph source of both backends: SDL_ttf over the DejaVu fonts, opened from memory: the
// machine's files where they are the very files the program was built with, else the copies
// embedded in the program (font_locator.h). No font matcher is asked, so text looks the same
// everywhere.
#include <memory>

#include "toolkit/fonts/font_locator.h"
#include "toolkit/glyph_source.h"

namespace tk::fonts {

// The one process-wide instance (fonts stay open until the program ends), over the machine's
// folder of DejaVu fonts (systemFontFolder()) and the files the program was built with.
GlyphSource& embeddedGlyphs();

// A glyph source of its own over `locator` (tests).
std::unique_ptr<GlyphSource> makeTtfGlyphs(std::unique_ptr<FontLocator> locator);

}  // namespace tk::fonts
