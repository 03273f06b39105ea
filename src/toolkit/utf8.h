#pragma once
// UTF-8 decoding, one rule for the whole program: text input, type-ahead in lists, drawing
// text, the name order and the ticker. A byte that starts no valid sequence (a stray
// continuation, a cut-off sequence, an overlong form, a surrogate or a value past U+10FFFF)
// is one invalid unit of its own, so a broken sequence never swallows the characters after it.
#include <cstddef>
#include <string>
#include <string_view>

namespace tk {

struct Utf8Unit {
  char32_t cp = U'\uFFFD';  // the character; U+FFFD for an invalid byte
  size_t length = 1;        // bytes taken, at least 1
  bool valid = false;
};

// The unit that starts at byte `i` of `s` (i < s.size()).
inline Utf8Unit nextUtf8(std::string_view s, size_t i) {
  static constexpr char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
  const auto b = static_cast<unsigned char>(s[i]);
  const size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + len > s.size()) return {};
  char32_t cp = len == 1 ? b : b & (0x7F >> len);
  for (size_t k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c >> 6) != 2) return {};
    cp = (cp << 6) | (c & 0x3F);
  }
  if (cp < minimum[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return {};
  return {cp, len, true};
}

// Code points of `s`, U+FFFD for each invalid byte.
inline std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const Utf8Unit u = nextUtf8(s, i);
    out.push_back(u.cp);
    i += u.length;
  }
  return out;
}

}  // namespace tk
