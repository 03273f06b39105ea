// Animated GIFs played frame by frame: composition against ImageMagick's, delays, the loop
// count, and damage that ends the animation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>

#include "fixtures.h"
#include "media/picture_decoder.h"
#include "toolkit/picture_source.h"
#include "toolkit/scale.h"

namespace media::testing {
namespace {

// Eight entries, because frame() below produces indices from 0 to 7.
const std::vector<tk::Color> kPalette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF,
                                         0xFFFF00, 0x00FFFF, 0xFF00FF, 0xFFFFFF};

// Throws DecodeError for bytes that cannot be opened. Several tests call animate() on the result
// and drop the source at once, so an animation must not rely on its source object staying alive.
std::shared_ptr<const tk::PictureSource> open(const Bytes& bytes) {
  return openPicture(std::make_shared<const Bytes>(bytes), FileType::Gif, kNaturalSize);
}

// Neighbouring pixels differ by 5 modulo 8, and each row and each seed shifts the pattern, so
// misplaced rows or frames show. With w = 6 and seed 1, pixel 7 gets (35 + 1 + 1) % 8 = 5. Setting
// control makes the encoder write disposal and delay even without a transparent index.
GifFrame frame(int left, int top, int w, int h, int disposal, int delayCs, int seed) {
  GifFrame f{left, top, w, h};
  for (int i = 0; i < w * h; ++i) f.indices.push_back(uint8_t((i * 5 + i / w + seed) % 8));
  f.control = true;
  f.disposal = disposal;
  f.delayCs = delayCs;
  return f;
}

// Each disposal method, transparency, a local palette and an interlaced frame on a 12 x 10
// screen. The first frame covers the screen: ImageMagick starts from an opaque background
// colour where we (and browsers) start transparent.
GifImage disposalGif() {
  GifImage gif{12, 10, kPalette, 5, {}};
  gif.frames.push_back(frame(0, 0, 12, 10, 1, 10, 0));  // keep
  GifFrame holes = frame(2, 1, 6, 5, 2, 20, 1);         // restore to background
  holes.transparent = 0;
  gif.frames.push_back(holes);
  GifFrame previous = frame(5, 4, 7, 6, 3, 30, 2);  // restore to previous
  previous.transparent = 1;
  gif.frames.push_back(previous);
  GifFrame local = frame(1, 3, 5, 5, 0, 0, 3);  // unspecified: kept
  // Needs eight colours as well, since the indices still run up to 7.
  local.localPalette = {0x102030, 0x405060, 0x708090, 0xA0B0C0,
                        0x111111, 0x222222, 0x333333, 0x444444};
  gif.frames.push_back(local);
  GifFrame interlaced = frame(6, 0, 6, 10, 2, 5, 4);
  interlaced.interlaced = true;
  interlaced.transparent = 7;
  gif.frames.push_back(interlaced);
  // Touches only the top left 3 x 3 pixels, so the right half that the frame before it clears
  // stays visible to the comparison.
  gif.frames.push_back(frame(0, 0, 3, 3, 1, 10, 5));
  return gif;
}

// ImageMagick's composition of every frame, as RGBA pictures of the screen's size.
std::vector<tk::Bitmap> coalescedByImageMagick(const Bytes& gif, tk::Size screen) {
  // Has to live until the output is read, because its end removes both files.
  TempDir dir;
  const std::string in = dir.write("in.gif", gif), out = (dir.path() / "out.rgba").string();
  const std::string command = "convert '" + in + "' -coalesce -depth 8 'rgba:" + out + "'";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
  std::ifstream file(out, std::ios::binary);
  const Bytes rgba{std::istreambuf_iterator<char>(file), {}};
  // The raw output has no header and holds the frames back to back, four bytes a pixel: 12 x 10
  // makes 480 bytes a frame. An unreadable file yields no frames, which the caller's count check
  // catches.
  const size_t frameBytes = size_t(screen.w) * screen.h * 4;
  std::vector<tk::Bitmap> frames;
  for (size_t at = 0; at + frameBytes <= rgba.size(); at += frameBytes) {
    tk::Bitmap b(screen.w, screen.h);
    b.alpha().resize(size_t(screen.w) * screen.h);
    for (int i = 0; i < screen.w * screen.h; ++i) {
      const uint8_t* p = rgba.data() + at + size_t(i) * 4;
      b.data()[i] = tk::rgb(p[0], p[1], p[2]);
      b.alpha()[size_t(i)] = p[3];
    }
    frames.push_back(std::move(b));
  }
  return frames;
}

// Same alpha everywhere, same colour where opaque: transparent pixels have no colour.
::testing::AssertionResult sameFrame(const tk::Bitmap& got, const tk::Bitmap& want) {
  // Sizes come first, so that the loop reads only pixels both pictures have.
  if (got.size() != want.size()) return ::testing::AssertionFailure() << "size " << got.size();
  for (int y = 0; y < want.height(); ++y)
    for (int x = 0; x < want.width(); ++x) {
      const int a = want.alphaAt(x, y);
      if (got.alphaAt(x, y) != a || (a == 255 && got.pixel(x, y) != want.pixel(x, y)))
        return ::testing::AssertionFailure()
               << "at " << x << "," << y << ": " << std::hex << got.pixel(x, y) << "/"
               << int(got.alphaAt(x, y)) << " instead of " << want.pixel(x, y) << "/" << a;
    }
  return ::testing::AssertionSuccess();
}

TEST(GifAnimation, FramesComposeAsImageMagickComposesThem) {
#ifdef _WIN32
  GTEST_SKIP() << "the test machine's ImageMagick is a Linux program: Windows cannot start it";
#endif
  const GifImage gif = disposalGif();
  const Bytes bytes = encodeGif(gif);
  const tk::Size screen{gif.width, gif.height};
  const auto reference = coalescedByImageMagick(bytes, screen);
  ASSERT_EQ(reference.size(), gif.frames.size());

  const auto animation = open(bytes)->animate();
  ASSERT_NE(animation, nullptr);
  const tk::Size half{6, 5};
  for (size_t i = 0; i < reference.size(); ++i) {
    // A new animation already stands on its first frame, so advancing comes only between frames.
    if (i > 0) {
      (void)animation->frame(half);  // held from the frame before: must not come back
      ASSERT_TRUE(animation->advance()) << "frame " << i;
    }
    const auto shown = animation->frame(screen);
    EXPECT_TRUE(sameFrame(*shown, reference[i])) << "frame " << i;
    // A reduced frame must equal the full frame scaled down, not a composition made at the small
    // size.
    EXPECT_EQ(*animation->frame(half), tk::scalePicture(*shown, half.w, half.h)) << "frame " << i;
  }
  EXPECT_FALSE(animation->advance());  // no loop count: played once
  // Reaching the end leaves the last frame in place.
  EXPECT_TRUE(sameFrame(*animation->frame(screen), reference.back()));
}

TEST(GifAnimation, FirstFrameIsTheStillPictureAtEverySize) {
  const Bytes bytes = encodeGif(disposalGif());
  const auto source = open(bytes);
  const auto animation = source->animate();
  ASSERT_NE(animation, nullptr);
  for (tk::Size size : {tk::Size{12, 10}, tk::Size{7, 5}, tk::Size{3, 2}})
    EXPECT_EQ(*animation->frame(size), *source->render(size)) << size;
}

TEST(GifAnimation, DelaysUnder20MsAreShownAt100Ms) {
  const int delaysCs[] = {0, 1, 2, 7, 150, 65535};
  // Paired with the delays above. 1 cs is 10 ms and becomes 100, 2 cs is exactly 20 ms and stays;
  // 65535, the largest value of the 16-bit field, needs a wider result.
  const int shownMs[] = {100, 100, 20, 70, 1500, 655350};
  GifImage gif{4, 4, kPalette, 0, {}};
  for (int i = 0; i < 6; ++i) gif.frames.push_back(frame(0, 0, 4, 4, 1, delaysCs[i], i));
  const auto animation = open(encodeGif(gif))->animate();
  ASSERT_NE(animation, nullptr);
  for (int i = 0; i < 6; ++i) {
    if (i > 0) {
      ASSERT_TRUE(animation->advance());
    }
    EXPECT_EQ(animation->delayMs(), shownMs[i]) << delaysCs[i] << " cs";
  }
}

// Frames shown before advance() reports the end, starting from the first.
int framesShown(tk::PictureAnimation& animation, int limit) {
  // The first frame is on show before any advance. The limit is what ends the count for an endless
  // animation.
  int shown = 1;
  while (shown < limit && animation.advance()) ++shown;
  return shown;
}

// The stored count gives the repeats after the first run, so a count of 3 means 4 runs of 3
// frames, 12 in all. A missing count means one run and 0 means no end.
TEST(GifAnimation, LoopCountRepeatsTheRunThatManyTimes) {
  struct Case {
    const char* name;
    std::optional<int> loopCount;
    bool trailer;
    int runs;  // 0: forever
  };
  const Case cases[] = {
      {"no loop count", std::nullopt, true, 1},
      {"loop count 1", 1, true, 2},
      {"loop count 3", 3, true, 4},
      {"loop count 0", 0, true, 0},
      {"loop count 2, no trailer", 2, false, 3},
  };
  for (const auto& c : cases) {
    GifImage gif{4, 4, kPalette, 0, {}};
    // The frames overlap and are kept, so leftovers of one run would show in the next.
    for (int i = 0; i < 3; ++i) gif.frames.push_back(frame(i, 0, 2, 2, 1, 10, i));
    gif.loopCount = c.loopCount;
    Bytes bytes = encodeGif(gif);
    if (!c.trailer) bytes.pop_back();
    const auto animation = open(bytes)->animate();
    ASSERT_NE(animation, nullptr) << c.name;
    const auto first = animation->frame({4, 4});
    // A multiple of the three frames: after 150 of them an endless animation stands on the last
    // frame of a run, and the next advance must bring back the first.
    const int limit = 3 * 50;  // fifty runs
    EXPECT_EQ(framesShown(*animation, limit), c.runs ? 3 * c.runs : limit) << c.name;
    if (c.runs == 0) {
      // Each run starts on a clear screen: the first frame again, not over the kept ones.
      ASSERT_TRUE(animation->advance());
      EXPECT_EQ(*animation->frame({4, 4}), *first) << c.name;
    }
  }
}

TEST(GifAnimation, DamagedFrameEndsOnTheLastGoodFrame) {
  GifImage gif{8, 8, kPalette, 0, {}};
  for (int i = 0; i < 3; ++i) gif.frames.push_back(frame(0, 0, 8, 8, 1, 10, i));
  // Endless, so only the damage can stop the playback.
  gif.loopCount = 0;
  const Bytes intact = encodeGif(gif);
  const size_t third = gifFrameData(intact, 2);
  struct Case {
    const char* name;
    Bytes bytes;
  };
  // The cut keeps six bytes of the third frame's data: the code size, the sub-block length and
  // four bytes of codes.
  Bytes damaged = intact, cutShort(intact.begin(), intact.begin() + long(third) + 6), lzw12 = intact;
  // Offset 2 skips the code size and the sub-block length.
  std::fill_n(damaged.begin() + long(third) + 2, 4, 0xFF);  // codes of entries not made yet
  lzw12[third] = 12;  // refused
  const Case cases[] = {{"damaged", damaged}, {"cut short", cutShort}, {"LZW code size 12", lzw12}};
  for (const auto& c : cases) {
    const auto animation = open(c.bytes)->animate();
    ASSERT_NE(animation, nullptr) << c.name;
    ASSERT_TRUE(animation->advance()) << c.name;
    const auto second = animation->frame({8, 8});
    EXPECT_FALSE(animation->advance()) << c.name;
    // Asked again, because the end must be final: no retry and no jump back to the first frame.
    EXPECT_FALSE(animation->advance()) << c.name;
    EXPECT_EQ(*animation->frame({8, 8}), *second) << c.name;
    EXPECT_EQ(*animation->frame({4, 4}), tk::scalePicture(*second, 4, 4)) << c.name;
  }
}

TEST(GifAnimation, RowsBelowTheScreenAreSkippedUndecoded) {
  GifImage gif{4, 4, kPalette, 0, {}};
  for (int i = 0; i < 2; ++i) gif.frames.push_back(frame(0, 0, 4, 4, 1, 10, i));
  Bytes bytes = encodeGif(gif);
  const size_t data = gifFrameData(bytes);
  // The descriptor ends with the height, low byte first, and one flags byte; without a local
  // palette the data follows directly. 0x1770 is 6000.
  bytes[data - 3] = 0x70, bytes[data - 2] = 0x17;  // the first frame claims 6000 rows
  const auto animation = open(bytes)->animate();
  ASSERT_NE(animation, nullptr);
  // Decoding the missing rows would find the data short and end the animation.
  EXPECT_TRUE(animation->advance());
}

// Damaged and cut-off animations play without throwing, every frame at the size asked for.
TEST(GifAnimation, DamageAnywhereIsPlayedThroughSafely) {
  GifImage gif = disposalGif();
  gif.loopCount = 2;
  const Bytes intact = encodeGif(gif);
  std::vector<Bytes> variants;
  for (size_t n = 0; n < intact.size(); n += 3)
    variants.emplace_back(intact.begin(), intact.begin() + long(n));
  std::mt19937 random(7);  // fixed: a failure is reproducible
  for (int round = 0; round < 300; ++round) {
    Bytes damaged = intact;
    // The bound is drawn anew before each pass, so one to three bytes are overwritten.
    for (int k = 0; k < 1 + int(random() % 3); ++k)
      damaged[random() % damaged.size()] = uint8_t(random());
    variants.push_back(std::move(damaged));
  }
  int animated = 0;
  for (size_t v = 0; v < variants.size(); ++v) {
    std::shared_ptr<const tk::PictureSource> source;
    try {
      source = open(variants[v]);
    } catch (const DecodeError&) {
      continue;
    }
    const auto animation = source->animate();
    if (!animation) continue;
    ++animated;
    // Undamaged, the six frames run three times, 18 in all, so 30 steps reach the end; the cap
    // matters when damage raises the loop count.
    for (int step = 0; step < 30; ++step) {
      for (tk::Size size : {tk::Size{12, 10}, tk::Size{5, 4}})
        ASSERT_EQ(animation->frame(size)->size(), size) << "variant " << v << " step " << step;
      EXPECT_GE(animation->delayMs(), 20) << "variant " << v;
      bool more = false;
      ASSERT_NO_THROW(more = animation->advance()) << "variant " << v << " step " << step;
      if (!more) break;
    }
  }
  // Guards against a test that passes because hardly any variant got as far as playing.
  EXPECT_GT(animated, 100);
}

TEST(GifAnimation, StillPicturesDoNotAnimate) {
  GifImage one{4, 4, kPalette, 0, {frame(0, 0, 4, 4, 0, 50, 0)}};
  // Two frames with no delay at all count as one picture put together from tiles.
  GifImage tiles{4, 4, kPalette, 0, {frame(0, 0, 2, 4, 0, 0, 0), frame(2, 0, 2, 4, 0, 0, 1)}};
  // Differs from the tiles only by a delay of 1 cs on the second frame, which is enough to make it
  // an animation.
  GifImage two{4, 4, kPalette, 0, {frame(0, 0, 2, 4, 0, 0, 0), frame(2, 0, 2, 4, 0, 1, 1)}};
  EXPECT_EQ(open(encodeGif(one))->animate(), nullptr);
  EXPECT_EQ(open(encodeGif(tiles))->animate(), nullptr);
  EXPECT_NE(open(encodeGif(two))->animate(), nullptr);
}

}  // namespace
}  // namespace media::testing
