// GIF frames whose LZW minimum code size is above 8 (giflib refuses them; browsers take up to
// 11) decode to the same pixels as with a code size of 8.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "fixtures.h"
#include "lzw_encode.h"
#include "media/picture_decoder.h"

namespace media::testing {
namespace {

std::vector<tk::Color> sixteenColours() {
  std::vector<tk::Color> p;
  for (uint32_t i = 0; i < 16; ++i) p.push_back(tk::rgb(int(i * 16), int(255 - i * 8), int(i * 5)));
  return p;
}

// Noise with runs in it: the table fills (and is cleared) in every code size, and strings
// of every length are made.
Bytes indicesFor(int w, int h) {
  std::mt19937 rng(3);
  Bytes b(size_t(w) * h);
  for (size_t i = 0; i < b.size(); ++i) b[i] = (rng() % 3 == 0) ? uint8_t(rng() % 16) : b[i ? i - 1 : 0];
  return b;
}

tk::Bitmap paint(const Bytes& indices, int w, int h, const std::vector<tk::Color>& palette) {
  tk::Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.setPixel(x, y, palette[indices[size_t(y) * w + x]]);
  return b;
}

// Rows of an interlaced frame in the order the file stores them.
Bytes interlacedOrder(const Bytes& rows, int w, int h) {
  Bytes out;
  for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
    for (int y = start; y < h; y += step)
      out.insert(out.end(), rows.begin() + long(y) * w, rows.begin() + long(y + 1) * w);
  return out;
}

// 12-bit codes packed into one sub-block (code size 11 starts at 12 bits).
Bytes codes11(std::initializer_list<int> codes) {
  Bytes packed;
  uint32_t bits = 0;
  int count = 0;
  for (int c : codes) {
    bits |= uint32_t(c) << count;
    for (count += 12; count >= 8; count -= 8, bits >>= 8) packed.push_back(uint8_t(bits));
  }
  if (count > 0) packed.push_back(uint8_t(bits));
  Bytes out(packed.size() + 3);
  out[0] = 11;
  out[1] = uint8_t(packed.size());
  std::copy(packed.begin(), packed.end(), out.begin() + 2);
  out.back() = 0;
  return out;
}

std::string messageOf(const Bytes& gif) {
  try {
    decodeGif(gif);
  } catch (const DecodeError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(GifCodeSize, FramesOfEveryCodeSizeUpTo11DecodeToTheirPixels) {
  const auto palette = sixteenColours();
  struct Case {
    const char* name;
    int w, h;
    bool interlaced;
  };
  const Case cases[] = {
      {"one row", 7, 1, false},
      {"a table filled many times", 120, 90, false},
      {"interlaced", 33, 21, true},
  };
  for (const Case& c : cases)
    for (int codeSize : {4, 8, 9, 10, 11}) {  // 4 and 8 through giflib: the encoder is right
      const Bytes indices = indicesFor(c.w, c.h);
      GifFrame frame{0, 0, c.w, c.h, indices};
      frame.interlaced = c.interlaced;
      const Bytes plain = encodeGif({c.w, c.h, palette, 0, {frame}});
      const Bytes stored = c.interlaced ? interlacedOrder(indices, c.w, c.h) : indices;
      const Bytes gif = withFrameData(plain, 0, lzwData(stored, codeSize));
      EXPECT_EQ(messageOf(gif), "(no error)") << c.name << ", code size " << codeSize;
      EXPECT_EQ(decodeGif(gif), paint(indices, c.w, c.h, palette))
          << c.name << ", code size " << codeSize;
    }
}

// giflib reads on after our decoder: the frames around it, and the animation's loop.
TEST(GifCodeSize, FramesAroundOneOfCodeSize11StillPlay) {
  const auto palette = sixteenColours();
  const Bytes a(64, 3), b = indicesFor(8, 8), c(64, 9);
  GifImage image{8, 8, palette, 0, {GifFrame{0, 0, 8, 8, a}, GifFrame{0, 0, 8, 8, b}, GifFrame{0, 0, 8, 8, c}}};
  for (auto& f : image.frames) f.control = true;
  image.loopCount = 0;
  const Bytes gif = withFrameData(encodeGif(image), 1, lzwData(b, 11));
  TempDir dir;
  const tk::Picture picture = loadPicture(dir.write("code11.gif", gif));
  EXPECT_EQ(picture.bitmap(), paint(a, 8, 8, palette));
  const auto run = picture.source()->animate();
  ASSERT_NE(run, nullptr);
  for (const Bytes* want : {&b, &c, &a}) {
    ASSERT_TRUE(run->advance());
    EXPECT_EQ(*run->frame({8, 8}), paint(*want, 8, 8, palette));
  }
}

TEST(GifCodeSize, DamageInOurOwnDecodingIsNamedAsGiflibNamesIt) {
  const auto palette = sixteenColours();
  const Bytes plain = encodeGif({4, 4, palette, 0, {GifFrame{0, 0, 4, 4, Bytes(16, 5)}}});
  const Bytes good = withFrameData(plain, 0, lzwData(Bytes(16, 5), 11));
  const size_t data = gifFrameData(good);
  struct Case {
    const char* name;
    Bytes gif;
    std::string message;
  };
  const Case cases[] = {
      {"cut inside the data", Bytes(good.begin(), good.begin() + long(data) + 3),
       "GIF: truncated file"},
      {"a code not made yet", withFrameData(plain, 0, codes11({2048, 4000})),
       "GIF: damaged file (Image is defective, decoding aborted)"},
      {"the end code first", withFrameData(plain, 0, codes11({2048, 2049})),
       "GIF: damaged file (Image EOF detected before image complete)"},
      {"sub-blocks that end too soon", withFrameData(plain, 0, codes11({2048, 5})),
       "GIF: damaged file (Image EOF detected before image complete)"},
  };
  for (const Case& c : cases) EXPECT_EQ(messageOf(c.gif), c.message) << c.name;
}

}  // namespace
}  // namespace media::testing
