#pragma once
// The one order of file names that the catalogue and the list box share: a comparison by the
// user's locale that ignores letter case. Names that are not valid UTF-8 still order, by
// their bytes, and are never dropped.
#include <string>
#include <string_view>

namespace tk {

// < 0, 0 or > 0 like strcmp.
int compareNames(std::string_view a, std::string_view b);

// A key whose byte order (std::string's <) is the order of compareNames; for sorting many names.
std::string nameSortKey(std::string_view name);

}  // namespace tk
