/*
 * Encodes pictures through libpng, decodes them with decodePng and expects exact equality, since
 * PNG is lossless. Round trips start from a bitmap, while the table of cases starts from raw PNG
 * rows, so that packed, palette, keyed and 16-bit samples are covered too. Transparency is
 * expected in a separate alpha plane, which is absent when every pixel is opaque.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <functional>

#include "fixtures.h"
#include "media/picture_decoder.h"

namespace media::testing {
namespace {

// The alpha values are in row order, one per pixel, so the vector needs width * height entries.
tk::Bitmap withAlpha(tk::Bitmap b, std::vector<uint8_t> alpha) {
  b.alpha() = std::move(alpha);
  return b;
}

// Round trips of pictures written by libpng itself: decoded == what was written.
TEST(PngDecode, RgbPicturesRoundTrip) {
  // Odd sizes leave the interlacing passes with uneven or empty shares; at 1 x 1 only the first of
  // the seven passes holds a pixel.
  for (bool interlaced : {false, true})
    for (auto [w, h] : {std::pair{1, 1}, {13, 7}, {17, 11}, {9, 33}}) {
      const tk::Bitmap picture = patternPicture(w, h);
      const tk::Bitmap decoded = decodePng(encodePng(picture, interlaced));
      EXPECT_EQ(decoded, picture) << w << "x" << h << (interlaced ? " interlaced" : "");
      EXPECT_FALSE(decoded.hasAlpha());
    }
}

TEST(PngDecode, AlphaGoesToTheAlphaPlaneOnlyWhenSomePixelIsTransparent) {
  tk::Bitmap translucent = patternPicture(6, 5);
  std::vector<uint8_t> alpha(30);
  // Alpha runs from 0 to 29 * 8 = 232. The first pixel is fully transparent, yet its colour must
  // come back unchanged, so the decoder may neither clear nor premultiply it.
  for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = uint8_t(i * 8);
  translucent.alpha() = alpha;
  EXPECT_EQ(decodePng(encodePng(translucent)), translucent);
  EXPECT_EQ(decodePng(encodePng(translucent, true)), translucent);

  tk::Bitmap opaque = patternPicture(6, 5);
  opaque.alpha().assign(30, 255);  // written as RGBA, but nothing is transparent
  const tk::Bitmap decoded = decodePng(encodePng(opaque));
  EXPECT_FALSE(decoded.hasAlpha());
  EXPECT_EQ(decoded, patternPicture(6, 5));
}

// Holds builders instead of finished pictures, so the images are made when the test loop calls
// them and not during static initialisation.
struct PngCase {
  const char* name;
  std::function<PngImage()> image;
  std::function<tk::Bitmap()> expected;
};

// Colour types and depths that libpng must expand to 8-bit RGB(A).
const PngCase kPngCases[] = {
    {"palette 4-bit, no tRNS",
     [] {
       // Three 4-bit indices take 12 bits, and each row is padded to whole bytes, hence two bytes
       // per row.
       PngImage im{3, 2, PNG_COLOR_TYPE_PALETTE, 4};
       im.palette = {{{255, 0, 0}}, {{0, 255, 0}}, {{0, 0, 255}}};
       im.rows = {0x01, 0x20, 0x21, 0x00};  // rows: 0 1 2 | 2 1 0 (low nibble of last byte: pad)
       return im;
     },
     [] {
       tk::Bitmap b(3, 2);
       const tk::Color row0[] = {0xFF0000, 0x00FF00, 0x0000FF};
       for (int x = 0; x < 3; ++x) b.setPixel(x, 0, row0[x]), b.setPixel(x, 1, row0[2 - x]);
       return b;
     }},
    {"palette 8-bit with tRNS, interlaced",
     [] {
       PngImage im{3, 1, PNG_COLOR_TYPE_PALETTE, 8, true};
       im.palette = {{{10, 20, 30}}, {{40, 50, 60}}, {{70, 80, 90}}};
       // Alpha belongs to palette entries, not to pixels: the row 2, 1, 0 therefore reads it
       // backwards as 128, 0, 255.
       im.paletteAlpha = {255, 0, 128};
       im.rows = {2, 1, 0};
       return im;
     },
     [] {
       tk::Bitmap b(3, 1);
       b.setPixel(0, 0, tk::rgb(70, 80, 90));
       b.setPixel(1, 0, tk::rgb(40, 50, 60));
       b.setPixel(2, 0, tk::rgb(10, 20, 30));
       return withAlpha(b, {128, 0, 255});
     }},
    {"grey 1-bit",
     [] {
       PngImage im{10, 1, PNG_COLOR_TYPE_GRAY, 1};
       // The leftmost pixel is the highest bit. The first byte sets x = 0, 2 and 3, the second
       // sets x = 9, and its last six bits are padding.
       im.rows = {0b10110000, 0b01000000};
       return im;
     },
     [] {
       tk::Bitmap b(10, 1, tk::colors::black);
       for (int x : {0, 2, 3, 9}) b.setPixel(x, 0, tk::colors::white);
       return b;
     }},
    {"grey 8-bit with key colour",
     [] {
       PngImage im{3, 1, PNG_COLOR_TYPE_GRAY, 8};
       im.rows = {0, 77, 200};
       // The sample equal to the key becomes transparent but keeps its grey value of 77.
       im.keyColour = {{77, 0, 0}};
       return im;
     },
     [] {
       tk::Bitmap b(3, 1);
       b.setPixel(0, 0, 0x000000), b.setPixel(1, 0, tk::rgb(77, 77, 77)),
           b.setPixel(2, 0, tk::rgb(200, 200, 200));
       return withAlpha(b, {255, 0, 255});
     }},
    {"grey + alpha 8-bit",
     [] {
       PngImage im{2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8};
       im.rows = {30, 255, 220, 7};
       return im;
     },
     [] {
       tk::Bitmap b(2, 1);
       b.setPixel(0, 0, tk::rgb(30, 30, 30)), b.setPixel(1, 0, tk::rgb(220, 220, 220));
       return withAlpha(b, {255, 7});
     }},
    {"RGB 16-bit scaled to 8 bits",
     [] {
       PngImage im{2, 1, PNG_COLOR_TYPE_RGB, 16};
       // Samples are big-endian pairs: 0x1234 becomes 18, 0x8000 becomes 128 and 0xFEFF becomes
       // 254. These values come out the same whether the low byte is dropped or the sample is
       // divided by 257 and rounded.
       im.rows = {0xFF, 0xFF, 0x00, 0x00, 0x12, 0x34, 0x80, 0x00, 0x00, 0x01, 0xFE, 0xFF};
       return im;
     },
     [] {
       tk::Bitmap b(2, 1);
       b.setPixel(0, 0, tk::rgb(255, 0, 18)), b.setPixel(1, 0, tk::rgb(128, 0, 254));
       return b;
     }},
    {"RGB 8-bit with key colour",
     [] {
       PngImage im{2, 2, PNG_COLOR_TYPE_RGB, 8};
       im.rows = {1, 2, 3, 4, 5, 6, 4, 5, 6, 1, 2, 3};
       im.keyColour = {{4, 5, 6}};
       return im;
     },
     [] {
       tk::Bitmap b(2, 2);
       b.setPixel(0, 0, 0x010203), b.setPixel(1, 0, 0x040506);
       b.setPixel(0, 1, 0x040506), b.setPixel(1, 1, 0x010203);
       return withAlpha(b, {255, 0, 0, 255});
     }},
    {"RGBA 16-bit interlaced",
     [] {
       PngImage im{1, 2, PNG_COLOR_TYPE_RGB_ALPHA, 16, true};
       // Each pixel takes eight bytes, with alpha in the last two: 0x8000 gives 128 for the red
       // pixel. The blue one has alpha 0 and still keeps its colour.
       im.rows = {0xFF, 0xFF, 0, 0, 0, 0, 0x80, 0x00, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0};
       return im;
     },
     [] {
       tk::Bitmap b(1, 2);
       b.setPixel(0, 0, 0xFF0000), b.setPixel(0, 1, 0x0000FF);
       return withAlpha(b, {128, 0});
     }},
};

TEST(PngDecode, ColourTypesAreExpandedTo8BitRgba) {
  for (const auto& c : kPngCases)
    EXPECT_EQ(decodePng(encodePng(c.image())), c.expected()) << c.name;
}

}  // namespace
}  // namespace media::testing
