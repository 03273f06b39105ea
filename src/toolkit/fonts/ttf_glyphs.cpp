/*
 * Measures text and turns it into coverage masks with SDL_ttf. Measuring, line height and
 * rendering all go through open(), which loads a font at its first use and keeps it in a map for
 * later calls. A mask takes its size from the measured width and line height, and the rendered
 * pixels are then copied into that cell. A font that cannot be opened throws; text that cannot be
 * measured or rendered gives width 0 or an empty mask.
 */
#include "toolkit/fonts/ttf_glyphs.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "resources/resources.h"
#include "toolkit/fonts/face_table.h"
#include "toolkit/sdl/sdl_handles.h"

namespace tk::fonts {
namespace {

struct FontCloser {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;

class TtfGlyphs final : public GlyphSource {
 public:
  TtfGlyphs() {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
  }
  ~TtfGlyphs() override {
    fonts_.clear();  // before TTF_Quit
    TTF_Quit();
  }

  int textWidth(const Font& font, std::string_view text) override {
    int w = 0, h = 0;
    const std::string s(text);
    return TTF_SizeUTF8(open(font), s.c_str(), &w, &h) == 0 ? w : 0;
  }

  int lineHeight(const Font& font) override { return TTF_FontHeight(open(font)); }

  TextMask render(const Font& font, std::string_view text) override {
    TextMask mask;
    mask.width = textWidth(font, text);
    mask.height = lineHeight(font);
    mask.coverage.assign(size_t(mask.width) * mask.height, 0);
    // Text without width has no pixels to copy; the mask keeps its line height.
    if (mask.width > 0) copyCoverage(font, std::string(text), mask);
    return mask;
  }

 private:
  // Opens the face at the font's em size: at 72 dpi one point is one pixel.
  TTF_Font* open(const Font& f) {
    const std::string_view file = fontFileFor(f.face, f.bold);
    const int em = std::max(1, f.emPixels());
    // Keyed by file rather than face, so Verdana and MS Sans Serif of one size share an open font.
    // Colour plays no part, as masks hold coverage alone.
    const auto key = std::make_pair(std::string(file), em);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
    const auto bytes = resources::find(file);
    if (bytes.empty()) throw std::runtime_error("Font " + key.first + " is not in the program");
    // The stream reads straight from these bytes without copying them, so they must outlive the
    // font.
    sdl::RWopsPtr rw(SDL_RWFromConstMem(bytes.data(), int(bytes.size())));
    // The font takes the stream over (freesrc = 1), and closes it on failure as well.
    FontPtr ttf(rw ? TTF_OpenFontDPIRW(rw.release(), 1, em, 72, 72) : nullptr);
    if (!ttf) throw std::runtime_error("Cannot open font " + key.first + ": " + TTF_GetError());
    return fonts_.emplace(key, std::move(ttf)).first->second.get();
  }

  void copyCoverage(const Font& font, const std::string& text, TextMask& mask) {
    sdl::SurfacePtr argb;
    // Drawn in opaque white, so that the alpha of each pixel is its coverage.
    if (const sdl::SurfacePtr rendered{
            TTF_RenderUTF8_Blended(open(font), text.c_str(), SDL_Color{255, 255, 255, 255})})
      argb.reset(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) return;
    SDL_LockSurface(argb.get());
    // The rendered surface can be a pixel taller or wider than the cell: clip to it.
    const int w = std::min(mask.width, argb->w), h = std::min(mask.height, argb->h);
    for (int y = 0; y < h; ++y) {
      const auto* src = reinterpret_cast<const uint32_t*>(
          static_cast<const uint8_t*>(argb->pixels) + size_t(y) * argb->pitch);
      // Alpha is the top byte of an ARGB8888 pixel: 0x80FFFFFF gives 128.
      for (int x = 0; x < w; ++x) mask.coverage[size_t(y) * mask.width + x] = src[x] >> 24;
    }
    SDL_UnlockSurface(argb.get());
  }

  std::map<std::pair<std::string, int>, FontPtr> fonts_;  // (file, em) -> font
};

}  // namespace

GlyphSource& embeddedGlyphs() {
  static TtfGlyphs glyphs;
  return glyphs;
}

}  // namespace tk::fonts
