/*
 * Checks scalePicture on small synthetic bitmaps whose results can be worked out by hand.
 * Shrinking is expected to average the covered area and growing to interpolate linearly, with
 * colours weighted by alpha. Other cases pin down the output size, flat colours, empty results and
 * the copy made when the size doesn't change.
 */
#include "toolkit/scale.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tk {
namespace {

Bitmap row(std::initializer_list<Color> colours) {
  Bitmap b(int(colours.size()), 1);
  int x = 0;
  for (Color c : colours) b.setPixel(x++, 0, c);
  return b;
}

// The top left cell is black, and cell must not be zero because it divides both coordinates.
Bitmap checker(int w, int h, int cell) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.setPixel(x, y, (x / cell + y / cell) % 2 ? colors::white : colors::black);
  return b;
}

struct SizeCase {
  int srcW, srcH, w, h;
};
// The axes are scaled independently, so some cases mix directions: 64 x 2 to 1 x 40 shrinks the
// width while growing the height, and 13 x 13 to 13 x 4 leaves the width alone.
const SizeCase kSizes[] = {
    {100, 80, 41, 27}, {6, 4, 3, 2},   {5, 3, 12, 7},   {7, 9, 1, 1}, {1, 1, 9, 4},
    {64, 2, 1, 40},    {3, 50, 30, 5}, {13, 13, 13, 4}, {9, 9, 9, 9}, {1, 20, 1, 3},
};

TEST(ScalePicture, OutputHasExactlyTheAskedSize) {
  for (const auto& c : kSizes) {
    const Bitmap out = scalePicture(Bitmap(c.srcW, c.srcH), c.w, c.h);
    EXPECT_EQ(out.size(), (Size{c.w, c.h}))
        << c.srcW << "x" << c.srcH << " -> " << c.w << "x" << c.h;
  }
}

TEST(ScalePicture, UniformColourStaysExactlyUniform) {
  // Equality is exact, so weights that don't add up to the whole, or a rounding that drifts by one
  // level, fail here.
  for (Color colour : {colors::white, colors::black, Color(0x7F3A01), Color(0x808080)})
    for (const auto& c : kSizes) {
      const Bitmap out = scalePicture(Bitmap(c.srcW, c.srcH, colour), c.w, c.h);
      for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
          ASSERT_EQ(out.pixel(x, y), colour)
              << c.srcW << "x" << c.srcH << " -> " << c.w << "x" << c.h;
      EXPECT_FALSE(out.hasAlpha());
    }
}

// Half white and half black averages 127.5, so the margin of one accepts either rounding.
bool isMidGrey(Color c) {
  return std::abs(red(c) - 128) <= 1 && red(c) == green(c) && green(c) == blue(c);
}

// Shrinking averages what each output pixel covers: a checker of single pixels becomes grey.
TEST(ScalePicture, CheckerHalvedBecomesGrey) {
  // Even sides make each output pixel cover a full 2 x 2 block with two white pixels.
  for (auto [w, h] : {std::pair{2, 2}, {8, 8}, {16, 6}}) {
    const Bitmap out = scalePicture(checker(w, h, 1), w / 2, h / 2);
    for (int y = 0; y < out.height(); ++y)
      for (int x = 0; x < out.width(); ++x)
        EXPECT_TRUE(isMidGrey(out.pixel(x, y))) << w << "x" << h << " at " << x << "," << y;
  }
}

// Nearest-neighbour would drop or keep a thin line whole; averaging keeps it as grey.
TEST(ScalePicture, ThinLinesSurviveShrinking) {
  Bitmap lines(8, 8, colors::black);
  for (int x = 0; x < 8; ++x) lines.setPixel(x, 5, colors::white);  // one white row
  // Output row 2 covers source rows 4 and 5, one black and one white. Rows 1 and 3 cover only
  // black rows and must stay exactly black.
  const Bitmap out = scalePicture(lines, 4, 4);
  for (int x = 0; x < 4; ++x) {
    EXPECT_TRUE(isMidGrey(out.pixel(x, 2))) << x;
    EXPECT_EQ(out.pixel(x, 1), colors::black);
    EXPECT_EQ(out.pixel(x, 3), colors::black);
  }
}

struct RowCase {
  const char* name;
  Bitmap src;
  int w;
  Bitmap expected;
};

TEST(ScalePicture, RowsFollowAreaAveragingAndBilinearWeights) {
  // In the 3->2 case the first output is (0 + 90 / 2) / 1.5 = 30, or 0x1E, and the second is (90 /
  // 2 + 180) / 1.5 = 150, or 0x96. In the 2->4 case the inner outputs are a quarter and three
  // quarters of 200, giving 50 and 150.
  const RowCase cases[] = {
      // 3 -> 2: outputs cover [0, 1.5) and [1.5, 3).
      {"area 3->2", row({0x000000, 0x5A5A5A, 0xB4B4B4}), 2, row({0x1E1E1E, 0x969696})},
      {"one pixel is the mean", row({0x000000, 0x5A0000, 0xD20000}), 1, row({0x640000})},
      // 2 -> 4: centres at 0.25 / 0.75 of the span between the source centres, edges held.
      {"bilinear 2->4", row({0x000000, 0x0000C8}), 4,
       row({0x000000, 0x000032, 0x000096, 0x0000C8})},
      {"single pixel grows", row({0x123456}), 3, row({0x123456, 0x123456, 0x123456})},
  };
  for (const auto& c : cases) EXPECT_EQ(scalePicture(c.src, c.w, 1), c.expected) << c.name;
}

Bitmap redBesideTransparentGreen(int w) {
  Bitmap b(w, 2);
  // Gives the alpha plane its full size before the loop writes to it by index.
  b.alpha().assign(size_t(w) * 2, 0);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < w; ++x) {
      const bool opaque = x < w / 2;
      b.setPixel(x, y, opaque ? 0xFF0000 : 0x00FF00);
      b.alpha()[size_t(y) * w + x] = opaque ? 255 : 0;
    }
  return b;
}

// Premultiplied alpha: the invisible green never tints the visible red at the edge.
TEST(ScalePicture, TransparentPixelsLendNoColour) {
  // Even source widths with odd target widths put the middle output column across the seam between
  // red and green, so a partly transparent pixel must appear.
  for (auto [srcW, w] : {std::pair{2, 1}, {4, 3}, {2, 7}, {6, 5}, {10, 3}}) {
    const Bitmap out = scalePicture(redBesideTransparentGreen(srcW), w, 3);
    ASSERT_TRUE(out.hasAlpha());
    bool partial = false;
    for (int y = 0; y < out.height(); ++y)
      for (int x = 0; x < out.width(); ++x) {
        const int a = out.alphaAt(x, y);
        partial |= a > 0 && a < 255;
        // A fully transparent pixel has no visible colour, so its stored value is not checked.
        if (a > 0) {
          EXPECT_EQ(out.pixel(x, y), 0xFF0000u) << srcW << "->" << w << " at " << x;
        }
      }
    EXPECT_TRUE(partial) << srcW << "->" << w << ": the edge should be partly transparent";
  }
  // One opaque and one transparent column average to an alpha of 127.5.
  const Bitmap half = scalePicture(redBesideTransparentGreen(2), 1, 1);
  EXPECT_NEAR(half.alphaAt(0, 0), 128, 1);
}

TEST(ScalePicture, DegenerateRequestsGiveAnEmptyPicture) {
  EXPECT_TRUE(scalePicture(Bitmap(), 5, 5).empty());
  EXPECT_TRUE(scalePicture(Bitmap(4, 4), 0, 5).empty());
  EXPECT_TRUE(scalePicture(Bitmap(4, 4), 5, -1).empty());
}

TEST(ScalePicture, SameSizeIsAnExactCopy) {
  Bitmap b = checker(5, 3, 2);
  b.alpha().assign(15, 77);
  EXPECT_EQ(scalePicture(b, 5, 3), b);
}

}  // namespace
}  // namespace tk
