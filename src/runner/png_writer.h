#pragma once
#include <string>

#include "toolkit/bitmap.h"

namespace artpack {

// Writes the bitmap as an 8-bit RGB PNG; false on failure.
bool WritePng(const tk::Bitmap& bitmap, const std::string& path);

}  // namespace artpack
