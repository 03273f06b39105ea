#include "toolkit/fonts/ttf_glyphs.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

#include "resources/resources.h"
#include "toolkit/fonts/face_table.h"

namespace tk::fonts {
namespace {

class TtfGlyphs final : public GlyphSource {
 public:
  TtfGlyphs() {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
  }
  ~TtfGlyphs() override {
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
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
    if (mask.width > 0) copyCoverage(font, std::string(text), mask);
    return mask;
  }

 private:
  // Opens the face at the font's em size: at 72 dpi one point is one pixel.
  TTF_Font* open(const Font& f) {
    const std::string_view file = fontFileFor(f.face, f.bold);
    const int em = std::max(1, f.emPixels());
    const auto key = std::make_pair(std::string(file), em);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const auto bytes = resources::find(file);
    if (bytes.empty()) throw std::runtime_error("Font " + key.first + " is not in the program");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    TTF_Font* ttf = rw ? TTF_OpenFontDPIRW(rw, 1, em, 72, 72) : nullptr;
    if (!ttf) throw std::runtime_error("Cannot open font " + key.first + ": " + TTF_GetError());
    fonts_.emplace(key, ttf);
    return ttf;
  }

  void copyCoverage(const Font& font, const std::string& text, TextMask& mask) {
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(open(font), text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) return;
    SDL_LockSurface(argb);
    // The rendered surface can be a pixel taller or wider than the cell: clip to it.
    const int w = std::min(mask.width, argb->w), h = std::min(mask.height, argb->h);
    for (int y = 0; y < h; ++y) {
      const auto* src = reinterpret_cast<const uint32_t*>(
          static_cast<const uint8_t*>(argb->pixels) + size_t(y) * argb->pitch);
      for (int x = 0; x < w; ++x) mask.coverage[size_t(y) * mask.width + x] = src[x] >> 24;
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
  }

  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;  // (file, em) -> font
};

}  // namespace

GlyphSource& embeddedGlyphs() {
  static TtfGlyphs glyphs;
  return glyphs;
}

}  // namespace tk::fonts
