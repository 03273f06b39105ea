#pragma once
// The user's order of names: the collation of the user's locale, with letter case ignored.
#include <string>
#include <string_view>

namespace tk::os {

// A key for `name` (UTF-8) whose byte order (std::string's <) is the user's order of names,
// letter case ignored: names that differ by case alone get the same key. A byte that is not
// part of valid UTF-8 orders as a character of its own (private use, U+F700 + the byte), so
// names that differ only there still differ. POSIX: the locale of the environment (LC_COLLATE,
// LC_CTYPE), "C" when it cannot be loaded. Windows: the user's locale (LCMapStringEx's sort
// keys, which order as CompareStringEx with the same flags).
std::string userSortKey(std::string_view name);

}  // namespace tk::os
