#pragma once
// EXIF orientation: which way a camera stored its picture, read from the APP1 segment, and the
// turn or mirror that shows the picture upright.
#include <cstdint>
#include <span>

#include "toolkit/bitmap.h"

namespace media::detail {

// Orientation 1..8 from the bytes of an APP1 segment ("Exif\0\0" and a TIFF structure); 1 when
// the segment holds none or is damaged. Reads nothing outside `app1`.
int exifOrientation(std::span<const uint8_t> app1);

// Orientations 5 to 8 turn the picture by a quarter: width and height swap.
inline bool swapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

// The stored picture turned and mirrored upright.
tk::Bitmap applyOrientation(tk::Bitmap stored, int orientation);

}  // namespace media::detail
