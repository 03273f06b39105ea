#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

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
  first.control = second.control = true;           // with delays: an animation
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

// Four frames of 3 x 2 that paint the quadrants of a 6 x 4 screen red, green, blue, black.
// delayCs < 0: the frame has no graphics control block.
Bytes quadrantGif(const std::vector<int>& delaysCs) {
  GifImage gif{6, 4, kPalette, 0, {}};
  const int colourOf[] = {1, 2, 3, 0};
  for (int q = 0; q < 4; ++q) {
    GifFrame f{(q % 2) * 3, (q / 2) * 2, 3, 2, Bytes(6, uint8_t(colourOf[q]))};
    f.control = delaysCs[size_t(q)] >= 0;
    f.delayCs = std::max(delaysCs[size_t(q)], 0);
    gif.frames.push_back(f);
  }
  return encodeGif(gif);
}

TEST(GifDecode, FramesWithoutDelaysAreTilesOfOneStillPicture) {
  struct Case {
    const char* name;
    std::vector<int> delaysCs;
    bool tiles;
  };
  const Case cases[] = {
      {"no control blocks", {-1, -1, -1, -1}, true},
      {"every delay 0", {0, 0, 0, 0}, true},
      {"one frame with a delay", {0, 0, 5, 0}, false},
      {"an animation", {10, 10, 10, 10}, false},
  };
  for (const auto& c : cases) {
    const Bytes bytes = quadrantGif(c.delaysCs);
    const tk::Bitmap still = decodeGif(bytes);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) {
        const int quadrant = (y / 2) * 2 + x / 3;
        const bool painted = c.tiles || quadrant == 0;
        EXPECT_EQ(still.alphaAt(x, y), painted ? 255 : 0) << c.name << " at " << x << "," << y;
        if (painted) {
          EXPECT_EQ(still.pixel(x, y), (std::array<tk::Color, 4>{0xFF0000, 0x00FF00, 0x0000FF,
                                                                 0x000000}[size_t(quadrant)]))
              << c.name << " at " << x << "," << y;
        }
      }
    const auto source =
        openPicture(std::make_shared<const Bytes>(bytes), FileType::Gif, kNaturalSize);
    EXPECT_EQ(source->animate() == nullptr, c.tiles) << c.name;
  }
}

// ---- partial pictures ----------------------------------------------------------------------

// A full-screen frame of noisy indices: its LZW data spreads evenly over its rows.
GifImage noisyGif(int w, int h, bool interlaced) {
  GifFrame f{0, 0, w, h};
  f.interlaced = interlaced;
  uint32_t seed = 12345;
  for (int i = 0; i < w * h; ++i) {
    seed = seed * 1103515245 + 12345;
    f.indices.push_back(uint8_t((seed >> 16) % 4));
  }
  return {w, h, kPalette, 0, {f}};
}

std::vector<int> rowOrder(int h, bool interlaced) {
  std::vector<int> order;
  const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
  for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass)
    for (int y = interlaced ? start[pass] : 0; y < h; y += interlaced ? step[pass] : 1)
      order.push_back(y);
  return order;
}

// How many rows, in the order they are stored, came out drawn; every other row must be
// untouched (transparent). Drawn rows must be as in `intact`, except that the last one may
// hold pixels decoded from damaged data before the damage showed (`garbledLast`).
// -1 when the picture is not of that shape.
int rowsKept(const tk::Bitmap& got, const tk::Bitmap& intact, const std::vector<int>& order,
             bool garbledLast = false) {
  const auto alphaIs = [&](int y, uint8_t a) {
    for (int x = 0; x < got.width(); ++x)
      if (got.alphaAt(x, y) != a) return false;
    return true;
  };
  const auto sameAsIntact = [&](int y) {
    for (int x = 0; x < got.width(); ++x)
      if (got.pixel(x, y) != intact.pixel(x, y)) return false;
    return true;
  };
  if (got.size() != intact.size()) return -1;
  size_t k = 0;
  while (k < order.size() && alphaIs(order[k], 255)) ++k;
  for (size_t i = 0; i < k; ++i)
    if (!sameAsIntact(order[i]) && !(garbledLast && i + 1 == k)) return -1;
  for (size_t i = k; i < order.size(); ++i)
    if (!alphaIs(order[i], 0)) return -1;
  return int(k);
}

TEST(GifDecode, CutShortShowsTheRowsDecodedBeforeTheEnd) {
  const int w = 16, h = 24;
  for (bool interlaced : {false, true}) {
    const Bytes bytes = encodeGif(noisyGif(w, h, interlaced));
    const tk::Bitmap intact = decodeGif(bytes);
    const auto order = rowOrder(h, interlaced);
    const size_t data = gifFrameData(bytes);
    int before = 0;
    bool partial = false;
    for (size_t n = data; n <= bytes.size(); ++n) {
      Bytes cut(bytes.begin(), bytes.begin() + long(n));
      const std::string what = (interlaced ? "interlaced, cut at " : "cut at ") + std::to_string(n);
      int rows = 0;
      try {
        rows = rowsKept(decodeGif(cut), intact, order);
        EXPECT_GT(rows, 0) << what;  // a picture comes out only with decoded rows
      } catch (const DecodeError& e) {
        EXPECT_STREQ(e.what(), "GIF: truncated file") << what;
      }
      EXPECT_GE(rows, before) << what;  // more data never shows fewer rows
      partial = partial || (rows > 0 && rows < h);
      before = rows;
    }
    EXPECT_EQ(before, h);
    EXPECT_TRUE(partial) << "no cut gave part of the picture";
  }
}

TEST(GifDecode, DamagedDataShowsTheRowsDecodedBeforeTheDamage) {
  const int w = 16, h = 24;
  for (bool interlaced : {false, true}) {
    const Bytes bytes = encodeGif(noisyGif(w, h, interlaced));
    const size_t data = gifFrameData(bytes);
    const size_t blockSize = bytes[data + 1];
    ASSERT_GT(blockSize, 40u);
    Bytes damaged = bytes;
    // Codes of all ones name table entries that do not exist yet.
    std::fill_n(damaged.begin() + long(data + 2 + blockSize / 2), 6, 0xFF);
    const int rows = rowsKept(decodeGif(damaged), decodeGif(bytes), rowOrder(h, interlaced), true);
    EXPECT_GT(rows, 2) << interlaced;
    EXPECT_LT(rows, h - 2) << interlaced;
  }
}

}  // namespace
}  // namespace media::testing
