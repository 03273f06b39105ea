#include "toolkit/fonts/ttf_glyphs.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "resources/font_files.h"
#include "toolkit/fonts/face_table.h"
#include "toolkit/sdl/sdl_handles.h"

namespace tk::fonts {
namespace {

struct FontCloser {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;

// DejaVu Sans's line (ascent + descent) is 1.164 em: the height a missing font's text keeps,
// so that lists and labels lay out as they would with it.
constexpr double kLineHeightPerEm = 1.164;

class TtfGlyphs final : public GlyphSource {
 public:
  explicit TtfGlyphs(std::unique_ptr<FontLocator> locator) : locator_(std::move(locator)) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
  }
  ~TtfGlyphs() override {
    fonts_.clear();  // before TTF_Quit
    TTF_Quit();
  }

  int textWidth(const Font& font, std::string_view text) override {
    TTF_Font* ttf = open(font);
    if (!ttf) return 0;
    int w = 0, h = 0;
    const std::string s(text);
    return TTF_SizeUTF8(ttf, s.c_str(), &w, &h) == 0 ? w : 0;
  }

  int lineHeight(const Font& font) override {
    if (TTF_Font* ttf = open(font)) return TTF_FontHeight(ttf);
    return int(std::lround(std::max(1, font.emPixels()) * kLineHeightPerEm));
  }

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
  // Opens the face at the font's em size: at 72 dpi one point is one pixel. nullptr when no
  // font file is to be had at all.
  TTF_Font* open(const Font& f) {
    const std::string_view file = fontFileFor(f.face, f.bold);
    const int em = std::max(1, f.emPixels());
    const auto key = std::make_pair(std::string(file), em);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
    const FontChoice& choice = locator_->find(file);
    if (!choice.note.empty() && said_.insert(choice.note).second)
      std::fprintf(stderr, "%s\n", choice.note.c_str());
    if (choice.bytes.empty()) return fonts_.emplace(key, nullptr).first->second.get();
    sdl::RWopsPtr rw(SDL_RWFromConstMem(choice.bytes.data(), int(choice.bytes.size())));
    // The font takes the stream over (freesrc = 1), and closes it on failure as well.
    FontPtr ttf(rw ? TTF_OpenFontDPIRW(rw.release(), 1, em, 72, 72) : nullptr);
    if (!ttf) throw std::runtime_error("Cannot open font " + choice.file + ": " + TTF_GetError());
    return fonts_.emplace(key, std::move(ttf)).first->second.get();
  }

  void copyCoverage(const Font& font, const std::string& text, TextMask& mask) {
    TTF_Font* ttf = open(font);
    if (!ttf) return;
    sdl::SurfacePtr argb;
    if (const sdl::SurfacePtr rendered{
            TTF_RenderUTF8_Blended(ttf, text.c_str(), SDL_Color{255, 255, 255, 255})})
      argb.reset(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) return;
    SDL_LockSurface(argb.get());
    // The rendered surface can be a pixel taller or wider than the cell: clip to it.
    const int w = std::min(mask.width, argb->w), h = std::min(mask.height, argb->h);
    for (int y = 0; y < h; ++y) {
      const auto* src = reinterpret_cast<const uint32_t*>(
          static_cast<const uint8_t*>(argb->pixels) + size_t(y) * argb->pitch);
      for (int x = 0; x < w; ++x) mask.coverage[size_t(y) * mask.width + x] = src[x] >> 24;
    }
    SDL_UnlockSurface(argb.get());
  }

  std::unique_ptr<FontLocator> locator_;                  // before the fonts: they read its bytes
  std::map<std::pair<std::string, int>, FontPtr> fonts_;  // (file, em) -> font, null: none
  std::set<std::string> said_;                            // the notes already printed
};

}  // namespace

std::unique_ptr<GlyphSource> makeTtfGlyphs(std::unique_ptr<FontLocator> locator) {
  return std::make_unique<TtfGlyphs>(std::move(locator));
}

GlyphSource& embeddedGlyphs() {
  static TtfGlyphs glyphs(
      std::make_unique<FontLocator>(systemFontFolder(), resources::fontFiles()));
  return glyphs;
}

}  // namespace tk::fonts
