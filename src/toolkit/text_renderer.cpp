#include "toolkit/text_renderer.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "toolkit/utf8.h"

namespace tk {
namespace {

// The faces the program names, and the family we draw them with. Fontconfig alone would
// send every one of them to a proportional sans face, the monospace one included.
struct FaceSubstitute {
  const char* face;
  const char* family;
};
constexpr FaceSubstitute kSubstitutes[] = {
    {"Verdana", "DejaVu Sans"},
    {"Lucida Console", "DejaVu Sans Mono"},
    {"MS Sans Serif", "DejaVu Sans"},
};

// Last resort when fontconfig cannot find the family (fonts-dejavu-core is always installed).
std::string fallbackFile(const std::string& family, bool bold) {
  std::string base = "/usr/share/fonts/truetype/dejavu/DejaVuSans";
  if (family.find("Mono") != std::string::npos) base += "Mono";
  return base + (bold ? "-Bold.ttf" : ".ttf");
}

std::string familyFor(const std::string& face) {
  for (const auto& s : kSubstitutes)
    if (face == s.face) return s.family;
  return face;
}

constexpr size_t kMaxCachedMasks = 512;

}  // namespace

struct TextRenderer::Impl {
  std::map<std::pair<std::string, int>, TTF_Font*> fonts;  // (file, em) -> font
  std::map<std::pair<std::string, bool>, std::string> files;
  std::unordered_map<std::string, TextMask> masks;

  TTF_Font* font(TextRenderer& self, const Font& f) {
    const std::string file = self.resolveFile(f.face, f.bold);
    const int em = std::max(1, f.emPixels());
    auto key = std::make_pair(file, em);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    // At 72 dpi one point is one pixel, so the em is exactly the height asked for.
    TTF_Font* ttf = TTF_OpenFontDPI(file.c_str(), em, 72, 72);
    if (!ttf) throw std::runtime_error("Cannot open font " + file + ": " + TTF_GetError());
    if (f.bold && file.find("Bold") == std::string::npos) TTF_SetFontStyle(ttf, TTF_STYLE_BOLD);
    fonts.emplace(key, ttf);
    return ttf;
  }
};

TextRenderer& TextRenderer::instance() {
  static TextRenderer renderer;
  return renderer;
}

TextRenderer::TextRenderer() : impl_(std::make_unique<Impl>()) {
  if (!TTF_WasInit() && TTF_Init() != 0)
    throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
}

TextRenderer::~TextRenderer() {
  for (auto& [key, font] : impl_->fonts) TTF_CloseFont(font);
}

std::string TextRenderer::resolveFile(const std::string& face, bool bold) {
  auto key = std::make_pair(face, bold);
  auto it = impl_->files.find(key);
  if (it != impl_->files.end()) return it->second;

  const std::string family = familyFor(face);
  std::string file;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* matchedFamily = nullptr;
    FcChar8* matchedFile = nullptr;
    // Fontconfig answers with its best guess even for a family it lacks: accept the match
    // only when it is the family we asked for.
    if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
        FcPatternGetString(match, FC_FILE, 0, &matchedFile) == FcResultMatch &&
        family == reinterpret_cast<const char*>(matchedFamily))
      file = reinterpret_cast<const char*>(matchedFile);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  if (file.empty()) file = fallbackFile(family, bold);
  impl_->files.emplace(key, file);
  return file;
}

int TextRenderer::textWidth(const Font& font, std::string_view text) {
  if (text.empty()) return 0;
  int w = 0, h = 0;
  const std::string s = sanitizeUtf8(text);
  if (TTF_SizeUTF8(impl_->font(*this, font), s.c_str(), &w, &h) != 0) return 0;
  return w;
}

int TextRenderer::lineHeight(const Font& font) { return TTF_FontHeight(impl_->font(*this, font)); }

const TextMask& TextRenderer::render(const Font& font, std::string_view text) {
  std::string key = font.face + '\x1f' + std::to_string(font.emPixels()) + (font.bold ? "b" : "r") +
                    '\x1f' + std::string(text);
  auto it = impl_->masks.find(key);
  if (it != impl_->masks.end()) return it->second;
  if (impl_->masks.size() >= kMaxCachedMasks) impl_->masks.clear();

  TextMask mask;
  mask.width = textWidth(font, text);
  mask.height = lineHeight(font);
  mask.coverage.assign(size_t(mask.width) * mask.height, 0);
  if (mask.width > 0) {
    const std::string s = sanitizeUtf8(text);
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(impl_->font(*this, font), s.c_str(), SDL_Color{255, 255, 255, 255});
    if (rendered) {
      SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(rendered);
      if (argb) {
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
    }
  }
  return impl_->masks.emplace(std::move(key), std::move(mask)).first->second;
}

std::string sanitizeUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const Utf8Unit u = nextUtf8(text, i);
    if (u.valid) out.append(text.substr(i, u.length));
    else out += "\xEF\xBF\xBD";
    i += u.length;
  }
  return out;
}

}  // namespace tk
