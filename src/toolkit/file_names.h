#pragma once
// Tests on file names: lower-casing (A to Z only, as file systems of the release's era did)
// and the three extension tests the program uses, each for its own reason.
#include <string>
#include <string_view>

namespace tk {

// A to Z become a to z; every other byte (UTF-8 included) stays.
std::string lowerAscii(std::string s);

// The list's rule: the first occurrence of `ext` (".png") in the lower-cased name is at its
// very end, so "a.png.png" has none.
bool HasExtension(std::string_view name, std::string_view ext);

// The folder scan's rule: the name ends in "." + `ext` ("PNG"), case ignored.
bool endsWithExtension(std::string_view name, std::string_view ext);

// The extension of the file name in `path` (not of a folder), dot included, as written;
// empty when it has none.
std::string extensionOf(std::string_view path);

}  // namespace tk
