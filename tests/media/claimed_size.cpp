/*
 * Writes false sizes into the headers of encoded 8x8 pictures, using helpers that store numbers
 * byte by byte, so the result does not depend on the machine's own byte order.
 */
#include "claimed_size.h"

#include <stdexcept>

namespace media::testing {

uint32_t crc32(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFF;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // 0 - (c & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
    // applied without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320 & (0 - (c & 1)));
  }
  return ~c;
}

void putBe16(Bytes& b, size_t at, uint32_t v) { b[at] = uint8_t(v >> 8), b[at + 1] = uint8_t(v); }
void putBe32(Bytes& b, size_t at, uint32_t v) { putBe16(b, at, v >> 16), putBe16(b, at + 2, v); }
void putLe16(Bytes& b, size_t at, uint32_t v) { b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8); }
void putLe32(Bytes& b, size_t at, uint32_t v) { putLe16(b, at, v), putLe16(b, at + 2, v >> 16); }

Bytes pngClaiming(uint32_t w, uint32_t h) {
  Bytes png = encodePng(patternPicture(8, 8));
  putBe32(png, 16, w);
  putBe32(png, 20, h);
  // The signature takes 8 bytes and the chunk length 4, so the chunk type starts at 12; 4 type
  // bytes and 13 data bytes make the 17 that the CRC covers.
  putBe32(png, 29, crc32(png.data() + 12, 17));
  return png;
}

Bytes jpegClaiming(uint32_t w, uint32_t h) {
  Bytes jpeg = encodeJpeg(patternPicture(8, 8));
  for (size_t i = 2; i + 9 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {  // SOF0: length, precision, height, width
      putBe16(jpeg, i + 5, h);
      putBe16(jpeg, i + 7, w);
      return jpeg;
    }
  throw std::logic_error("no SOF0 in the JPEG fixture");
}

}  // namespace media::testing
