/*
 * Holds the size limits, the error form and the format table that the picture decoders share. The
 * checks build on one another: checkFullSize and checkDecodeSize both run checkPictureSize first,
 * then apply the tighter kMaxFullPixels limit. Each rejection goes through fail, which throws, so
 * code after a failed check does not run.
 */
#include "media/decode_support.h"

#include <algorithm>

#include "toolkit/image.h"

namespace media {

tk::Size fittedSize(tk::Size natural, tk::Size fit) {
  return tk::layoutPicture(natural.w, natural.h, fit.w, fit.h, false, true, false).size();
}

namespace detail {

void fail(const char* format, const std::string& what) {
  throw DecodeError(std::string(format) + ": " + what);
}

void checkPictureSize(const char* format, int64_t width, int64_t height) {
  const std::string size = "(" + std::to_string(width) + " x " + std::to_string(height) + ")";
  if (width <= 0 || height <= 0) fail(format, "invalid picture size " + size);
  // Both sides are held to the int range before the multiplication is reached, so the product
  // cannot overflow int64_t.
  if (width > std::numeric_limits<int>::max() || height > std::numeric_limits<int>::max() ||
      width * height > kMaxReducedPixels)
    fail(format, "picture too large " + size);
}

void checkFullSize(const char* format, int64_t width, int64_t height) {
  checkPictureSize(format, width, height);
  if (width * height > kMaxFullPixels)
    fail(format,
         "picture too large (" + std::to_string(width) + " x " + std::to_string(height) + ")");
}

void checkDecodeSize(const char* format, tk::Size natural, tk::Size target) {
  checkPictureSize(format, natural.w, natural.h);
  if (target.w <= 0 || target.h <= 0 || target.w > natural.w || target.h > natural.h)
    fail(format, "cannot decode at " + std::to_string(target.w) + " x " + std::to_string(target.h));
  // Only the target counts against the full budget here: a natural size above kMaxFullPixels
  // passes when the reduced one fits.
  if (int64_t(target.w) * target.h <= kMaxFullPixels) return;
  const auto size = [](tk::Size s) { return std::to_string(s.w) + " x " + std::to_string(s.h); };
  if (target == natural) fail(format, "picture too large (" + size(natural) + ")");
  fail(format, "picture too large to show at " + size(target) + " (" + size(natural) + ")");
}

void dropOpaqueAlpha(tk::Bitmap& picture) {
  auto& alpha = picture.alpha();
  // Swapping with a temporary gives the memory back, which clear() would not. An empty plane also
  // passes all_of and simply stays empty.
  if (std::all_of(alpha.begin(), alpha.end(), [](uint8_t a) { return a == 255; }))
    std::vector<uint8_t>().swap(alpha);
}

const Codec& codecFor(FileType type) {
  static const Codec kCodecs[] = {
      {"PNG", tk::PictureFormat::Png, pngSize, pngCheckHead, decodePngAt, nullptr},
      {"JPEG", tk::PictureFormat::Jpeg, jpegSize, jpegCheckHead, decodeJpegAt, nullptr},
      {"GIF", tk::PictureFormat::Gif, gifSize, gifCheckHead, decodeGifAt, animateGif},
      {"BMP", tk::PictureFormat::Bitmap, bmpSize, bmpCheckHead, decodeBmpAt, nullptr},
  };
  // The enum's value is the row index, so the rows must keep FileType's order. The table is
  // static, so callers may hold on to the reference.
  return kCodecs[int(type)];
}

}  // namespace detail
}  // namespace media
