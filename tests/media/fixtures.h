#pragma once
// Small picture files made by the tests with the libraries' own encoders (and a BMP writer),
// plus a temporary folder that removes itself.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "temp_tree.h"
#include "toolkit/bitmap.h"

namespace media::testing {

using Bytes = std::vector<uint8_t>;

// A deterministic test picture: every pixel distinct enough to catch swapped rows/channels.
tk::Color patternColor(int x, int y);
tk::Bitmap patternPicture(int w, int h);

// Raw PNG samples exactly as stored in the file (rows of packed samples, 16-bit big-endian).
struct PngImage {
  PngImage(int w, int h, int colorType, int bitDepth = 8, bool interlaced = false)
      : width(w), height(h), colorType(colorType), bitDepth(bitDepth), interlaced(interlaced) {}
  int width = 0, height = 0;
  int colorType = 2;  // PNG_COLOR_TYPE_RGB
  int bitDepth = 8;
  bool interlaced = false;
  Bytes rows;
  std::vector<std::array<uint8_t, 3>> palette;
  Bytes paletteAlpha;                                // tRNS for palette pictures
  std::optional<std::array<uint16_t, 3>> keyColour;  // tRNS for grey (first value) or RGB
};
Bytes encodePng(const PngImage& image);
// 8-bit RGB, or RGBA when the picture has an alpha plane.
Bytes encodePng(const tk::Bitmap& picture, bool interlaced = false);

enum class JpegKind { Baseline, Progressive };
Bytes encodeJpeg(const tk::Bitmap& picture, JpegKind kind = JpegKind::Baseline, int quality = 95);
Bytes encodeJpegGrey(const Bytes& grey, int w, int h);
// Four bytes a pixel, Adobe-style inverted (255 = no ink).
Bytes encodeJpegCmyk(const Bytes& cmyk, int w, int h);

struct GifFrame {
  GifFrame(int left, int top, int w, int h, Bytes indices = {})
      : left(left), top(top), width(w), height(h), indices(std::move(indices)) {}
  int left = 0, top = 0, width = 0, height = 0;
  Bytes indices;  // width x height, row by row in picture order
  bool interlaced = false;
  int transparent = -1;
  std::vector<tk::Color> localPalette;  // empty: the global one
  // The graphics control block: written when `control` is set or a transparent index is.
  bool control = false;
  int delayCs = 10;
  int disposal = 0;  // 0 unspecified, 1 keep, 2 restore to background, 3 restore to previous
};
struct GifImage {
  int width = 0, height = 0;
  std::vector<tk::Color> palette;  // global; a power of two from 2 to 256 entries
  int background = 0;
  std::vector<GifFrame> frames;
  std::optional<int> loopCount;  // a NETSCAPE2.0 block before the first frame
};
Bytes encodeGif(const GifImage& image);
// Where a frame's LZW data starts in an encoded GIF: its minimum code size byte, followed by
// the data sub-blocks.
size_t gifFrameData(const Bytes& gif, int frame = 0);

Bytes encodeBmp(const tk::Bitmap& picture, int bitsPerPixel, bool topDown);

// Scratch folder removed with everything in it at the end of the test.
class TempDir {
 public:
  std::string write(const std::string& name, const Bytes& bytes) const;
  std::filesystem::path path() const { return tree_.root(); }

 private:
  artpack::testing_support::TempTree tree_;
};

}  // namespace media::testing
