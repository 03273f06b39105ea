/*
 * Measures strings and caches their coverage masks in one shared instance, passing cleaned UTF-8
 * to the installed glyph source. Until use() has installed one, everything but the width of an
 * empty string throws. Nothing here locks, so callers on several threads must take turns.
 */
#include "toolkit/text_renderer.h"

#include <stdexcept>
#include <unordered_map>

#include "toolkit/utf8.h"

namespace tk {
namespace {

constexpr size_t kMaxCachedMasks = 512;

// Colour is left out, so text differing only in colour shares a mask. Bold "Hi" at 11 em pixels
// ends in "11b", a separator, then "Hi".
std::string maskKey(const Font& font, std::string_view text) {
  return font.face + '\x1f' + std::to_string(font.emPixels()) + (font.bold ? "b" : "r") + '\x1f' +
         std::string(text);
}

}  // namespace

struct TextRenderer::Impl {
  GlyphSource* source = nullptr;
  std::unordered_map<std::string, TextMask> masks;
};

TextRenderer& TextRenderer::instance() {
  static TextRenderer renderer;
  return renderer;
}

TextRenderer::TextRenderer() : impl_(std::make_unique<Impl>()) {}

TextRenderer::~TextRenderer() = default;

void TextRenderer::use(GlyphSource& source) {
  if (impl_->source == &source) return;
  impl_->source = &source;
  impl_->masks.clear();
}

GlyphSource& TextRenderer::source() {
  if (!impl_->source) throw std::logic_error("No glyph source: text needs a backend");
  return *impl_->source;
}

int TextRenderer::textWidth(const Font& font, std::string_view text) {
  if (text.empty()) return 0;
  return source().textWidth(font, sanitizeUtf8(text));
}

int TextRenderer::lineHeight(const Font& font) { return source().lineHeight(font); }

const TextMask& TextRenderer::render(const Font& font, std::string_view text) {
  std::string key = maskKey(font, text);
  auto it = impl_->masks.find(key);
  if (it != impl_->masks.end()) return it->second;
  // Emptying the map here invalidates every reference render() returned earlier; mere insertion
  // does not.
  if (impl_->masks.size() >= kMaxCachedMasks) impl_->masks.clear();
  TextMask mask = text.empty() ? TextMask{0, lineHeight(font), {}}
                               : source().render(font, sanitizeUtf8(text));
  return impl_->masks.emplace(std::move(key), std::move(mask)).first->second;
}

std::string sanitizeUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const Utf8Unit u = nextUtf8(text, i);
    // A cut-off E2 82 yields two U+FFFD, one per byte: two bytes become six.
    if (u.valid) out.append(text.substr(i, u.length));
    else out += "\xEF\xBF\xBD";
    i += u.length;
  }
  return out;
}

}  // namespace tk
