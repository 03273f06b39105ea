// Text on the real window: the fonts embedded in the program, the same glyphs as headless.
#include "toolkit/fonts/ttf_glyphs.h"
#include "toolkit/sdl/sdl_backend.h"

namespace tk {

GlyphSource& SdlBackend::glyphs() { return fonts::embeddedGlyphs(); }

}  // namespace tk
