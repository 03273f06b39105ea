// The UTF-8 step on random bytes: every unit takes at least one byte and stays inside the
// text, the units cover the text exactly, an invalid unit is one byte, and a valid one is
// the shortest encoding of its character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "toolkit/utf8.h"

namespace {
void require(bool ok) {
  if (!ok) std::abort();
}

std::string encode(char32_t c) {
  std::string s;
  if (c < 0x80) s += char(c);
  else if (c < 0x800) s += {char(0xC0 | c >> 6), char(0x80 | (c & 0x3F))};
  else if (c < 0x10000)
    s += {char(0xE0 | c >> 12), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
  else
    s += {char(0xF0 | c >> 18), char(0x80 | ((c >> 12) & 0x3F)), char(0x80 | ((c >> 6) & 0x3F)),
          char(0x80 | (c & 0x3F))};
  return s;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view s(reinterpret_cast<const char*>(data), size);
  size_t units = 0;
  for (size_t i = 0; i < s.size();) {
    const tk::Utf8Unit u = tk::nextUtf8(s, i);
    require(u.length >= 1 && i + u.length <= s.size());
    if (u.valid) {
      require(u.cp <= 0x10FFFF && (u.cp < 0xD800 || u.cp > 0xDFFF));
      require(encode(u.cp) == s.substr(i, u.length));
    } else {
      require(u.length == 1 && u.cp == U'\uFFFD');
    }
    i += u.length;
    ++units;
  }
  require(tk::decodeUtf8(s).size() == units);
  return 0;
}
