/*
 * Encodes small pictures in memory with the fixtures, decodes them with decodeJpeg and compares
 * the resulting bitmaps with the source values. JPEG is lossy, so pixels are compared within
 * kJpegTolerance, and sizes are compared exactly. The cases cover baseline and progressive files,
 * grey and CMYK sources, and a file that ends early.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "fixtures.h"
#include "media/picture_decoder.h"

namespace media::testing {
namespace {

tk::Bitmap gradient(int w, int h) {
  tk::Bitmap b(w, h);
  // Dividing by w and h keeps each channel below 255: at width 40 the last column gets 39 * 255 /
  // 40 = 248. A 1 x 1 picture is just (0, 0, 128).
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.setPixel(x, y, tk::rgb(x * 255 / w, y * 255 / h, 128));
  return b;
}

// Walks the size of a and reads b at the same coordinates, so both must have the same size; the
// caller asserts that first.
int maxChannelDifference(const tk::Bitmap& a, const tk::Bitmap& b) {
  int worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const tk::Color p = a.pixel(x, y), q = b.pixel(x, y);
      worst =
          std::max({worst, std::abs(tk::red(p) - tk::red(q)), std::abs(tk::green(p) - tk::green(q)),
                    std::abs(tk::blue(p) - tk::blue(q))});
    }
  return worst;
}

bool hasMarker(const Bytes& jpeg, uint8_t marker) {
  // Comparing i + 1 with the size, instead of i with size - 1, keeps an empty input from wrapping
  // the unsigned subtraction.
  for (size_t i = 0; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == marker) return true;
  return false;
}

constexpr int kJpegTolerance = 6;  // quality 95, 4:4:4, smooth content

TEST(JpegDecode, BaselineAndProgressiveDecodeToTheirPixels) {
  for (JpegKind kind : {JpegKind::Baseline, JpegKind::Progressive})
    for (auto [w, h] : {std::pair{40, 30}, {17, 9}, {1, 1}}) {
      const tk::Bitmap picture = gradient(w, h);
      const Bytes jpeg = encodeJpeg(picture, kind);
      // Checks the encoder before the decoder: if a progressive request produced a baseline file,
      // the progressive path would go untested.
      ASSERT_EQ(hasMarker(jpeg, 0xC2), kind == JpegKind::Progressive);  // SOF2
      const tk::Bitmap decoded = decodeJpeg(jpeg);
      ASSERT_EQ(decoded.size(), picture.size());
      EXPECT_LE(maxChannelDifference(decoded, picture), kJpegTolerance) << w << "x" << h;
      EXPECT_FALSE(decoded.hasAlpha());
      EXPECT_EQ(decoded.pixel(0, 0) >> 24, 0u) << "the unused top byte must be clear";
    }
}

TEST(JpegDecode, GreyscaleBecomesEqualChannels) {
  Bytes grey(16 * 8);
  // The 128 samples run from 0 to 254 without wrapping a byte. Each row starts 32 above the one
  // before, so a picture shifted by a row falls far outside the tolerance.
  for (size_t i = 0; i < grey.size(); ++i) grey[i] = uint8_t(i * 2);
  const tk::Bitmap decoded = decodeJpeg(encodeJpegGrey(grey, 16, 8));
  ASSERT_EQ(decoded.size(), (tk::Size{16, 8}));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      const tk::Color c = decoded.pixel(x, y);
      EXPECT_EQ(tk::red(c), tk::green(c));
      EXPECT_EQ(tk::red(c), tk::blue(c));
      EXPECT_NEAR(tk::red(c), grey[size_t(y) * 16 + x], kJpegTolerance);
    }
}

TEST(JpegDecode, CmykIsConvertedToRgb) {
  struct Case {
    uint8_t c, m, y, k;  // inverted inks, as Adobe files store them
    tk::Color expected;
  };
  // An inverted ink of 255 means no ink. Each expected channel is its ink times k / 255, so the
  // second case gives 255 * 128 / 255 = 128 in all three.
  const Case cases[] = {
      {255, 0, 255, 255, tk::rgb(255, 0, 255)},      // full magenta ink
      {255, 255, 255, 128, tk::rgb(128, 128, 128)},  // half black ink
      {0, 255, 255, 255, tk::rgb(0, 255, 255)},      // full cyan ink
  };
  for (const auto& c : cases) {
    Bytes cmyk;
    for (int i = 0; i < 8 * 8; ++i) cmyk.insert(cmyk.end(), {c.c, c.m, c.y, c.k});
    const tk::Bitmap decoded = decodeJpeg(encodeJpegCmyk(cmyk, 8, 8));
    ASSERT_EQ(decoded.size(), (tk::Size{8, 8}));
    const tk::Color got = decoded.pixel(3, 3);
    EXPECT_NEAR(tk::red(got), tk::red(c.expected), kJpegTolerance);
    EXPECT_NEAR(tk::green(got), tk::green(c.expected), kJpegTolerance);
    EXPECT_NEAR(tk::blue(got), tk::blue(c.expected), kJpegTolerance);
  }
}

// Damaged scan data is a warning in libjpeg: the picture is kept, grey where data is missing.
TEST(JpegDecode, FileCutInsideTheScanStillGivesTheWholePicture) {
  const Bytes jpeg = encodeJpeg(gradient(64, 64));
  const Bytes cut(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(jpeg.size() * 3 / 4));
  const tk::Bitmap decoded = decodeJpeg(cut);
  EXPECT_EQ(decoded.size(), (tk::Size{64, 64}));
  // Only a pixel near the top left is compared, because its data comes before the cut.
  EXPECT_NEAR(tk::red(decoded.pixel(1, 1)), tk::red(gradient(64, 64).pixel(1, 1)), kJpegTolerance);
}

}  // namespace
}  // namespace media::testing
