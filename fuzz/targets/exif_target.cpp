// The EXIF parser on an APP1 segment's bytes, and the turn it asks for on a small picture.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "media/exif_orientation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int orientation = media::detail::exifOrientation({data, size});
  if (orientation < 1 || orientation > 8) std::abort();
  tk::Bitmap stored(3, 2);
  stored.setPixel(0, 0, 0x123456);
  const tk::Bitmap upright = media::detail::applyOrientation(stored, orientation);
  const tk::Size want = media::detail::swapsSides(orientation) ? tk::Size{2, 3} : tk::Size{3, 2};
  if (upright.size() != want) std::abort();
  return 0;
}
