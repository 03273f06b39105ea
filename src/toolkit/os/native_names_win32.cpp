/*
 * Converts names by asking the system twice: a call without a buffer returns the length, and a
 * second one fills a string of just that length. Empty text, text too long for an int count and a
 * failed first call give an empty name.
 */
#include "toolkit/os/native_names.h"

#include <climits>

#include "toolkit/os/win32.h"

namespace tk::os {

NativeName nativeName(std::string_view utf8) {
  if (utf8.empty() || utf8.size() > size_t(INT_MAX)) return {};
  const int bytes = static_cast<int>(utf8.size());
  // The length is passed explicitly, so no terminating zero is needed or counted.
  const int units = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), bytes, nullptr, 0);
  if (units <= 0) return {};
  NativeName wide(size_t(units), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), bytes, wide.data(), units);
  return wide;
}

std::string utf8Name(const NativeName& native) {
  if (native.empty() || native.size() > size_t(INT_MAX)) return {};
  const int units = static_cast<int>(native.size());
  const int bytes =
      ::WideCharToMultiByte(CP_UTF8, 0, native.data(), units, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string utf8(size_t(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, native.data(), units, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

std::string urlPath(std::string_view absolutePath) {
  std::string path(absolutePath);
  for (char& c : path)
    if (c == '\\') c = '/';
  // A drive path gets its leading '/' here; a path that began with a backslash already has one.
  if (path.empty() || path[0] != '/') path.insert(path.begin(), '/');
  return path;
}

}  // namespace tk::os
