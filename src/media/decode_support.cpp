#include "media/decode_support.h"

#include <algorithm>

namespace media::detail {

void fail(const char* format, const std::string& what) {
  throw DecodeError(std::string(format) + ": " + what);
}

void checkPictureSize(const char* format, int64_t width, int64_t height) {
  const std::string size = "(" + std::to_string(width) + " x " + std::to_string(height) + ")";
  if (width <= 0 || height <= 0) fail(format, "invalid picture size " + size);
  if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels)
    fail(format, "picture too large " + size);
}

void dropOpaqueAlpha(tk::Bitmap& picture) {
  auto& alpha = picture.alpha();
  if (std::all_of(alpha.begin(), alpha.end(), [](uint8_t a) { return a == 255; }))
    std::vector<uint8_t>().swap(alpha);
}

}  // namespace media::detail
