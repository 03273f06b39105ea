// Nearest-neighbour enlargement of a frame's rectangles into a window's device pixels.
#include "toolkit/upscale.h"

#include <gtest/gtest.h>

#include "numbered_bitmap.h"

namespace tk {
namespace {

using test::numbered;

// Targets start out filled with this colour, so any pixel that no longer holds it has been
// written.
constexpr Color kUntouched = 0xABCDEF;

// Each case checks the returned rectangle and then the whole target, inside and outside it, so a
// stray write is found even when the returned rectangle is right.
TEST(Upscale, EachPixelOfTheRectangleBecomesASquareAndNothingElseIsWritten) {
  struct Case {
    const char* what;
    Size src;
    Rect rect;
    int scale;
    Size dst;
    Rect written;
  };
  // Rectangles are clipped to the source before scaling and to the target after it. A 9x9
  // rectangle at (3, 2) in a 5x4 source keeps 2x2 pixels, which at 2 become 4x4 at (6, 4). A 9x7
  // target cuts the last squares in half.
  const Case cases[] = {
      {"one pixel at 2",
       {5, 4},
       Rect::fromSize(2, 1, 1, 1),
       2,
       {10, 8},
       Rect::fromSize(4, 2, 2, 2)},
      {"a strip at 2", {5, 4}, Rect::fromSize(0, 3, 5, 1), 2, {10, 8}, Rect::fromSize(0, 6, 10, 2)},
      {"a block at 3", {6, 5}, Rect::fromSize(1, 1, 3, 2), 3, {18, 15}, Rect::fromSize(3, 3, 9, 6)},
      {"clipped to the source",
       {5, 4},
       Rect::fromSize(3, 2, 9, 9),
       2,
       {10, 8},
       Rect::fromSize(6, 4, 4, 4)},
      {"clipped to a smaller target",
       {5, 4},
       Rect::fromSize(0, 0, 5, 4),
       2,
       {9, 7},
       Rect::fromSize(0, 0, 9, 7)},
      {"clipped to a target one row short",
       {5, 4},
       Rect::fromSize(0, 0, 5, 4),
       2,
       {10, 7},
       Rect::fromSize(0, 0, 10, 7)},
      {"an odd width at 2",
       {7, 3},
       Rect::fromSize(0, 0, 7, 3),
       2,
       {14, 6},
       Rect::fromSize(0, 0, 14, 6)},
      {"at 1 a plain copy",
       {5, 4},
       Rect::fromSize(1, 1, 2, 2),
       1,
       {5, 4},
       Rect::fromSize(1, 1, 2, 2)},
      {"outside the source", {5, 4}, Rect::fromSize(6, 0, 2, 2), 2, {10, 8}, Rect{}},
  };
  for (const Case& c : cases) {
    const Bitmap src = numbered(c.src.w, c.src.h);
    Bitmap dst(c.dst.w, c.dst.h, kUntouched);
    // This call also fills dst, so it has to come before the pixel loop.
    EXPECT_EQ(upscaleRect(src, c.rect, c.scale, dst), c.written) << c.what;
    for (int y = 0; y < dst.height(); ++y)
      for (int x = 0; x < dst.width(); ++x) {
        // Integer division leads back from a target pixel to its source: at a scale of 3, (11, 8)
        // comes from (3, 2).
        const Color want = c.written.contains({x, y}) ? src.pixel(x / c.scale, y / c.scale)
                                                      : kUntouched;
        ASSERT_EQ(dst.pixel(x, y), want) << c.what << " at " << Point{x, y};
      }
  }
}

TEST(Upscale, RectanglesOfAFrameLandWhereTheirPixelsBelong) {
  const Bitmap src = numbered(8, 6);
  Bitmap dst(16, 12, kUntouched);
  const std::vector<Rect> written = upscaleRects(
      src, {Rect::fromSize(0, 0, 2, 2), Rect::fromSize(20, 20, 1, 1), Rect::fromSize(6, 5, 2, 1)},
      2, dst);
  // The rectangle at (20, 20) lies outside the 8x6 source and adds no entry, not even an empty
  // one.
  EXPECT_EQ(written, (std::vector<Rect>{Rect::fromSize(0, 0, 4, 4), Rect::fromSize(12, 10, 4, 2)}));
  EXPECT_EQ(dst.pixel(3, 3), src.pixel(1, 1));
  EXPECT_EQ(dst.pixel(15, 11), src.pixel(7, 5));
  // Target pixel (5, 5) belongs to source pixel (2, 2), which none of the rectangles cover.
  EXPECT_EQ(dst.pixel(5, 5), kUntouched);
}

TEST(Upscale, ACursorKeepsItsTransparencyAtEachPixel) {
  Bitmap cursor = numbered(3, 2);
  // One value for each of the 3 * 2 pixels, mixing clear, solid and partial ones, so blending
  // between neighbours would show.
  cursor.alpha() = {0, 255, 128, 255, 0, 7};
  const Bitmap big = upscaled(cursor, 3);
  ASSERT_EQ(big.size(), Size(9, 6));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 9; ++x) {
      EXPECT_EQ(big.pixel(x, y), cursor.pixel(x / 3, y / 3)) << Point{x, y};
      EXPECT_EQ(big.alphaAt(x, y), cursor.alphaAt(x / 3, y / 3)) << Point{x, y};
    }
  // A bitmap without alpha must not gain any by being enlarged.
  EXPECT_FALSE(upscaled(numbered(2, 2), 2).hasAlpha());
}

}  // namespace
}  // namespace tk
