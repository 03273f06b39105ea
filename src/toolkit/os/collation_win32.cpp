#include "toolkit/os/collation.h"

#include <climits>
#include <vector>

#include "toolkit/os/win32.h"
#include "toolkit/utf8.h"

namespace tk::os {
namespace {

// UTF-16 text of the name. A byte that is not part of valid UTF-8 becomes a private-use
// character of its own, so two names that differ only there still differ.
void toUtf16(std::string_view s, std::wstring& out) {
  out.clear();
  for (size_t i = 0; i < s.size();) {
    const Utf8Unit u = nextUtf8(s, i);
    const uint32_t cp = u.valid && u.cp != 0 ? uint32_t(u.cp)
                                             : 0xF700u + static_cast<unsigned char>(s[i]);
    if (cp >= 0x10000) {
      out.push_back(static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<wchar_t>(cp));
    }
    i += u.length;
  }
}

constexpr DWORD kFlags = LCMAP_SORTKEY | NORM_IGNORECASE;

}  // namespace

std::string userSortKey(std::string_view name) {
  // Reused between calls: the catalogue computes one key per file name.
  thread_local std::wstring text;
  thread_local std::vector<BYTE> buf;
  toUtf16(name, text);
  if (text.empty() || text.size() > size_t(INT_MAX)) return {};
  const int units = static_cast<int>(text.size());
  // A sort key counts bytes, not characters, and ends in a zero byte.
  int n = ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, kFlags, text.data(), units, nullptr, 0, nullptr,
                          nullptr, 0);
  if (n <= 0) return {};
  buf.resize(size_t(n));
  n = ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, kFlags, text.data(), units,
                      reinterpret_cast<LPWSTR>(buf.data()), n, nullptr, nullptr, 0);
  if (n <= 0) return {};
  if (buf[size_t(n) - 1] == 0) --n;
  return std::string(reinterpret_cast<const char*>(buf.data()), size_t(n));
}

}  // namespace tk::os
