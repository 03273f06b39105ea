#include <gtest/gtest.h>

#include "fixtures.h"
#include "media/picture_decoder.h"

namespace media::testing {
namespace {

const std::vector<tk::Color> kPalette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

GifFrame fullFrame(int w, int h, bool interlaced = false) {
  GifFrame f{0, 0, w, h};
  f.interlaced = interlaced;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f.indices.push_back(uint8_t((x + 2 * y) % 4));
  return f;
}

tk::Bitmap expectedFull(int w, int h) {
  tk::Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.setPixel(x, y, kPalette[(x + 2 * y) % 4]);
  return b;
}

TEST(GifDecode, FullScreenFramesDecodeExactly) {
  // Heights chosen so that each of the four interlace passes has rows, and one has none.
  for (bool interlaced : {false, true})
    for (auto [w, h] : {std::pair{5, 4}, {7, 19}, {1, 3}, {3, 1}}) {
      const GifImage gif{w, h, kPalette, 0, {fullFrame(w, h, interlaced)}};
      const tk::Bitmap decoded = decodeGif(encodeGif(gif));
      EXPECT_EQ(decoded, expectedFull(w, h)) << w << "x" << h << (interlaced ? " interlaced" : "");
      EXPECT_FALSE(decoded.hasAlpha());
    }
}

TEST(GifDecode, TransparentIndexBecomesAlphaZero) {
  GifFrame frame = fullFrame(4, 2);
  frame.transparent = 2;  // green
  const tk::Bitmap decoded = decodeGif(encodeGif({4, 2, kPalette, 3, {frame}}));
  ASSERT_TRUE(decoded.hasAlpha());
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool hole = (x + 2 * y) % 4 == 2;
      EXPECT_EQ(decoded.alphaAt(x, y), hole ? 0 : 255) << x << "," << y;
      // A hole shows the screen's background colour (blue, index 3) to code that ignores alpha.
      EXPECT_EQ(decoded.pixel(x, y), hole ? 0x0000FF : kPalette[(x + 2 * y) % 4]);
    }
}

TEST(GifDecode, AnimatedGifGivesItsFirstFrameOnTheLogicalScreen) {
  GifFrame first{2, 1, 3, 2, {1, 1, 1, 2, 2, 2}};  // red row over a green row, at (2, 1)
  GifFrame second{0, 0, 6, 4, Bytes(24, 3)};       // all blue: must not show
  const tk::Bitmap decoded = decodeGif(encodeGif({6, 4, kPalette, 0, {first, second}}));
  ASSERT_EQ(decoded.size(), (tk::Size{6, 4}));
  ASSERT_TRUE(decoded.hasAlpha());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool inFrame = x >= 2 && x < 5 && y >= 1 && y < 3;
      EXPECT_EQ(decoded.alphaAt(x, y), inFrame ? 255 : 0) << x << "," << y;
      if (inFrame) {
        EXPECT_EQ(decoded.pixel(x, y), y == 1 ? 0xFF0000u : 0x00FF00u);
      }
    }
}

TEST(GifDecode, FrameReachingPastTheScreenIsClipped) {
  // A 4x3 frame at (3, 2) on a 5x4 screen: only its top-left 2x2 is visible.
  GifFrame frame{3, 2, 4, 3, {1, 2, 3, 3, 2, 1, 3, 3, 3, 3, 3, 3}};
  const tk::Bitmap decoded = decodeGif(encodeGif({5, 4, kPalette, 0, {frame}}));
  ASSERT_EQ(decoded.size(), (tk::Size{5, 4}));
  EXPECT_EQ(decoded.pixel(3, 2), 0xFF0000u);
  EXPECT_EQ(decoded.pixel(4, 2), 0x00FF00u);
  EXPECT_EQ(decoded.pixel(3, 3), 0x00FF00u);
  EXPECT_EQ(decoded.pixel(4, 3), 0xFF0000u);
  EXPECT_EQ(decoded.alphaAt(4, 3), 255);
  EXPECT_EQ(decoded.alphaAt(2, 2), 0);
}

TEST(GifDecode, LocalPaletteWinsOverTheGlobalOne) {
  GifFrame frame{0, 0, 2, 1, {0, 1}};
  frame.localPalette = {0x123456, 0xABCDEF};
  const tk::Bitmap decoded = decodeGif(encodeGif({2, 1, kPalette, 0, {frame}}));
  EXPECT_EQ(decoded.pixel(0, 0), 0x123456u);
  EXPECT_EQ(decoded.pixel(1, 0), 0xABCDEFu);
}

}  // namespace
}  // namespace media::testing
