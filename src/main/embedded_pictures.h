#pragma once
// Pictures from the program's embedded artwork.
#include <string_view>

#include "toolkit/picture.h"

namespace artpack {

// The embedded picture `name` (e.g. "skin.bmp"); an empty picture when the build has none.
tk::Picture EmbeddedPicture(std::string_view name);

}  // namespace artpack
