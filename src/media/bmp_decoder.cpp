// A small reader of uncompressed 24-bit and 32-bit BI_RGB BMP files, bottom-up or top-down.
// Every offset and size is checked against the file before a byte is read.
#include <cstring>

#include "media/decode_support.h"
#include "media/picture_decoder.h"
#include "toolkit/scale.h"

namespace media {
namespace {

constexpr const char* kFormat = "BMP";
constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderMin = 40;  // BITMAPINFOHEADER; V4/V5 headers extend it
constexpr uint32_t kBiRgb = 0;

uint32_t le32(std::span<const uint8_t> d, size_t at) {
  return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 |
         uint32_t(d[at + 3]) << 24;
}
uint16_t le16(std::span<const uint8_t> d, size_t at) { return uint16_t(d[at] | d[at + 1] << 8); }

struct BmpHeader {
  uint32_t pixelOffset = 0;
  int64_t width = 0, height = 0;
  bool topDown = false;
  int bitsPerPixel = 0;
};

BmpHeader readHeader(std::span<const uint8_t> data) {
  if (data.size() < 2 || data[0] != 'B' || data[1] != 'M') detail::fail(kFormat, "not a BMP file");
  if (data.size() < kFileHeaderSize + kInfoHeaderMin) detail::fail(kFormat, "truncated file");
  const uint32_t infoSize = le32(data, 14);
  if (infoSize < kInfoHeaderMin || infoSize > data.size() - kFileHeaderSize)
    detail::fail(kFormat, "unsupported header");
  BmpHeader h;
  h.pixelOffset = le32(data, 10);
  h.width = int32_t(le32(data, 18));
  const int64_t height = int32_t(le32(data, 22));
  h.topDown = height < 0;
  h.height = h.topDown ? -height : height;
  h.bitsPerPixel = le16(data, 28);
  const uint16_t planes = le16(data, 26);
  const uint32_t compression = le32(data, 30);
  if (planes != 1 || compression != kBiRgb || (h.bitsPerPixel != 24 && h.bitsPerPixel != 32))
    detail::fail(kFormat, "only uncompressed 24-bit and 32-bit pictures are supported");
  detail::checkFullSize(kFormat, h.width, h.height);
  return h;
}

}  // namespace

tk::Bitmap decodeBmp(std::span<const uint8_t> data) {
  const BmpHeader h = readHeader(data);
  const size_t bytesPerPixel = size_t(h.bitsPerPixel) / 8;
  const size_t stride = (size_t(h.width) * bytesPerPixel + 3) & ~size_t(3);  // rows pad to 4
  if (h.pixelOffset < kFileHeaderSize + kInfoHeaderMin || h.pixelOffset > data.size() ||
      stride * size_t(h.height) > data.size() - h.pixelOffset)
    detail::fail(kFormat, "truncated file");

  const int width = int(h.width), height = int(h.height);
  tk::Bitmap picture(width, height, tk::colors::black);
  for (int y = 0; y < height; ++y) {
    const int fileRow = h.topDown ? y : height - 1 - y;
    const uint8_t* in = data.data() + h.pixelOffset + stride * size_t(fileRow);
    tk::Color* out = picture.row(y);
    // Bytes are B, G, R (and an unused fourth byte in 32-bit BI_RGB).
    for (int x = 0; x < width; ++x, in += bytesPerPixel) out[x] = tk::rgb(in[2], in[1], in[0]);
  }
  return picture;
}

namespace detail {

// The header's sizes are checked against the whole file, so only the signature is judged here.
void bmpCheckHead(std::span<const uint8_t> head) {
  if (head.size() < 2 || head[0] != 'B' || head[1] != 'M') fail(kFormat, "not a BMP file");
}

tk::Size bmpSize(std::span<const uint8_t> data) {
  const BmpHeader h = readHeader(data);
  return {int(h.width), int(h.height)};
}

// Our own small resources: decoded whole, then reduced.
tk::Bitmap decodeBmpAt(std::span<const uint8_t> data, tk::Size target) {
  checkDecodeSize(kFormat, bmpSize(data), bmpSize(data));
  tk::Bitmap picture = decodeBmp(data);
  return picture.size() == target ? picture : tk::scalePicture(picture, target.w, target.h);
}

}  // namespace detail
}  // namespace media
