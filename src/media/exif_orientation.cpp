/*
 * Finds one number in a photo's metadata and uses it to build an upright copy of the picture.
 * exifOrientation walks the entries of the directory that the TIFF header points to and stops at
 * the first orientation tag. Whatever it cannot read gives 1, which applyOrientation treats as
 * nothing to do, so damaged metadata leaves the picture as stored.
 */
#include "media/exif_orientation.h"

#include <cstring>

namespace media::detail {
namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;

// Reads a TIFF structure in its own byte order, never past its end.
struct TiffReader {
  std::span<const uint8_t> tiff;
  bool bigEndian = false;

  // Compares by subtraction because at + n could wrap around. u16 and u32 do no checking
  // themselves, so callers must ask here first.
  bool has(size_t at, size_t n) const { return at <= tiff.size() && n <= tiff.size() - at; }
  uint16_t u16(size_t at) const {
    return bigEndian ? uint16_t(tiff[at] << 8 | tiff[at + 1])
                     : uint16_t(tiff[at] | tiff[at + 1] << 8);
  }
  uint32_t u32(size_t at) const {
    return bigEndian ? uint32_t(u16(at)) << 16 | u16(at + 2)
                     : u16(at) | uint32_t(u16(at + 2)) << 16;
  }
};

// How the upright picture's (x, y) finds its stored pixel: swap the axes first, then mirror.
struct Turn {
  bool swap, mirrorX, mirrorY;
};
constexpr Turn kTurns[9] = {
    {false, false, false},                                             // (unused)
    {false, false, false}, {false, true, false}, {false, true, true},  // 1 2 3
    {false, false, true},  {true, false, false}, {true, false, true},  // 4 5 6
    {true, true, true},    {true, true, false},                        // 7 8
};

}  // namespace

int exifOrientation(std::span<const uint8_t> app1) {
  static const uint8_t kExifId[] = {'E', 'x', 'i', 'f', 0, 0};
  // Six identifier bytes and the eight-byte TIFF header must be present, which covers the reads of
  // the byte order mark and of u32(4) below.
  if (app1.size() < 6 + 8 || std::memcmp(app1.data(), kExifId, 6) != 0) return 1;
  TiffReader r{app1.subspan(6)};
  if (r.tiff[0] == 'M' && r.tiff[1] == 'M') r.bigEndian = true;
  else if (r.tiff[0] != 'I' || r.tiff[1] != 'I') return 1;
  const uint32_t ifd = r.u32(4);
  if (!r.has(ifd, 2)) return 1;
  const uint16_t entries = r.u16(ifd);
  for (uint32_t i = 0; i < entries; ++i) {
    // Entries are 12 bytes each after a two-byte count: with the directory at 8, entry 1 starts at
    // 22.
    const size_t at = size_t(ifd) + 2 + size_t(i) * 12;
    if (!r.has(at, 12)) return 1;
    if (r.u16(at) != kOrientationTag) continue;
    if (r.u16(at + 2) != kShortType || r.u32(at + 4) < 1) return 1;
    // A short value fills the first two bytes of the entry's value field in either byte order, so
    // it is not read with u32.
    const int value = r.u16(at + 8);
    return value >= 1 && value <= 8 ? value : 1;
  }
  return 1;
}

tk::Bitmap applyOrientation(tk::Bitmap stored, int orientation) {
  // Besides skipping needless work, this keeps the index into kTurns within its nine rows.
  if (orientation < 2 || orientation > 8 || stored.empty()) return stored;
  const Turn t = kTurns[orientation];
  const int W = stored.width(), H = stored.height();
  const int w = t.swap ? H : W, h = t.swap ? W : H;
  tk::Bitmap out(w, h, tk::colors::black);
  const bool alpha = stored.hasAlpha();
  if (alpha) out.alpha().assign(size_t(w) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Orientation 6 on a stored 4 x 2 picture gives 2 x 4; its top-left (0, 0) swaps to (0, 0),
      // then mirrorY makes sy 1, the stored bottom-left pixel.
      int sx = t.swap ? y : x, sy = t.swap ? x : y;
      if (t.mirrorX) sx = W - 1 - sx;
      if (t.mirrorY) sy = H - 1 - sy;
      out.setPixel(x, y, stored.pixel(sx, sy));
      if (alpha) out.alpha()[size_t(y) * w + x] = stored.alphaAt(sx, sy);
    }
  return out;
}

}  // namespace media::detail
