#include "toolkit/os/collation.h"

#include <locale.h>
#include <wchar.h>
#include <wctype.h>

#include <cstdint>
#include <vector>

#include "toolkit/utf8.h"

namespace tk::os {
namespace {

// The user's collation, opened once. A locale the system cannot load falls back to "C".
locale_t userLocale() {
  static locale_t loc = [] {
    locale_t l = newlocale(LC_COLLATE_MASK | LC_CTYPE_MASK, "", nullptr);
    if (!l) l = newlocale(LC_COLLATE_MASK | LC_CTYPE_MASK, "C", nullptr);
    return l;
  }();
  return loc;
}

// Lower-cased wide text. A byte that is not part of valid UTF-8 becomes a private-use
// character of its own, so two names that differ only there still differ.
void foldWide(std::string_view s, locale_t loc, std::wstring& out) {
  out.clear();
  for (size_t i = 0; i < s.size();) {
    const Utf8Unit u = nextUtf8(s, i);
    if (u.valid && u.cp != 0)
      out.push_back(static_cast<wchar_t>(towlower_l(static_cast<wint_t>(u.cp), loc)));
    else out.push_back(static_cast<wchar_t>(0xF700 + static_cast<unsigned char>(s[i])));
    i += u.length;
  }
}

}  // namespace

std::string userSortKey(std::string_view name) {
  locale_t loc = userLocale();
  // Reused between calls: the catalogue computes one key per file name.
  thread_local std::wstring folded;
  thread_local std::vector<wchar_t> buf;
  foldWide(name, loc, folded);
  if (buf.size() < folded.size() * 4 + 16) buf.resize(folded.size() * 4 + 16);
  size_t n = wcsxfrm_l(buf.data(), folded.c_str(), buf.size(), loc);
  if (n >= buf.size()) {
    buf.resize(n + 1);
    n = wcsxfrm_l(buf.data(), folded.c_str(), buf.size(), loc);
  }
  // Big-endian bytes of each transformed unit: byte order equals wcscmp order.
  std::string key;
  key.reserve(n * 4);
  for (size_t k = 0; k < n; ++k) {
    // wchar_t is 32 bits here, and the transformed units are never negative.
    const auto u = static_cast<uint32_t>(buf[k]);  // NOLINT(bugprone-signed-char-misuse)
    key.push_back(char(u >> 24));
    key.push_back(char(u >> 16));
    key.push_back(char(u >> 8));
    key.push_back(char(u));
  }
  return key;
}

}  // namespace tk::os
