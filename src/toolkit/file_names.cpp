/*
 * Compares and cuts file names as plain bytes, without touching the disk; case is folded on
 * copies.
 */
#include "toolkit/file_names.h"

namespace tk {

std::string lowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

bool HasExtension(std::string_view name, std::string_view ext) {
  const std::string lower = lowerAscii(std::string(name));
  // Just the name was lower-cased, so `ext` has to come in lower case to match.
  const size_t at = lower.find(ext);
  return at != std::string::npos && at + ext.size() == lower.size();
}

bool endsWithExtension(std::string_view name, std::string_view ext) {
  if (name.size() < ext.size() + 1) return false;
  // The size check keeps this index in range: "a.PNG" with "png" gives 5 - 3 - 1 = 1.
  if (name[name.size() - ext.size() - 1] != '.') return false;
  return lowerAscii(std::string(name.substr(name.size() - ext.size()))) ==
         lowerAscii(std::string(ext));
}

std::string extensionOf(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.rfind('.');
  // A dot before the last separator belongs to a folder, as in "a.b/c" (dot 1, slash 3).
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return std::string(path.substr(dot));
}

}  // namespace tk
