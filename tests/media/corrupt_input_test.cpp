// Damaged, truncated and oversized files: each decoder must answer with a DecodeError (or a
// valid picture), never crash, hang, leak or allocate what the header claims first.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "claimed_size.h"
#include "fixtures.h"
#include "media/picture_decoder.h"

namespace media::testing {
namespace {

using Decode = tk::Bitmap (*)(std::span<const uint8_t>);

// Returns the text of the DecodeError, or a marker that no expected message equals, so an
// unexpected success shows up as a mismatch. Other exceptions pass through and fail the test.
std::string messageOf(Decode decode, const Bytes& bytes) {
  try {
    decode(bytes);
  } catch (const DecodeError& e) {
    return e.what();
  }
  return "(decoded)";
}

// Four entries, a power of two as encodeGif needs; they take 12 bytes in the file, which the
// offsets below count on.
const std::vector<tk::Color> kPalette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

// One frame of index 1 covers the screen. It has no transparent index and no control block, so its
// descriptor directly follows the global palette.
GifImage smallGif(int w, int h) {
  GifFrame f{0, 0, w, h, Bytes(size_t(w) * h, 1)};
  return {w, h, kPalette, 0, {f}};
}

// Changes only the screen size, stored low byte first after the 6-byte signature; the frame inside
// stays 4 x 4.
Bytes gifScreen(uint32_t w, uint32_t h) {
  Bytes gif = encodeGif(smallGif(4, 4));
  putLe16(gif, 6, w);
  putLe16(gif, 8, h);
  return gif;
}

// Changes only the frame's size and leaves the screen at 4 x 4. The descriptor starts at 13 + 3 *
// 4 = 25 with its 0x2C mark, then come left, top, width and height of two bytes each, which puts
// the width at +5 and the height at +7.
Bytes gifFrame(uint32_t w, uint32_t h) {
  Bytes gif = encodeGif(smallGif(4, 4));
  const size_t desc = 13 + 3 * kPalette.size();  // header, screen, global palette
  if (gif[desc] != 0x2C) throw std::logic_error("GIF fixture layout changed");
  putLe16(gif, desc + 5, w);
  putLe16(gif, desc + 7, h);
  return gif;
}

// smallGif's bytes with the first frame's LZW data changed at `offset` from its code size
// byte (the data's first sub-block starts at offset 1).
Bytes gifDataPatched(size_t offset, std::initializer_list<uint8_t> values,
                     std::vector<tk::Color> localPalette = {}) {
  GifImage im = smallGif(16, 16);
  im.frames[0].localPalette = std::move(localPalette);
  Bytes gif = encodeGif(im);
  // The position is looked up after encoding, because a local palette moves the frame's data
  // further back.
  std::copy(values.begin(), values.end(), gif.begin() + long(gifFrameData(gif) + offset));
  return gif;
}

// Keeps the header, screen and palette, 25 bytes in all, and closes the file at once.
Bytes gifWithoutFrames() {
  Bytes gif = encodeGif(smallGif(4, 4));
  gif.resize(13 + 3 * kPalette.size());
  gif.push_back(0x3B);  // trailer
  return gif;
}

// Overwrites one header field of a 4 x 3 bottom-up picture. The bit count at 28 is only two bytes
// wide: a 32-bit write there would also change the compression field at 30.
Bytes bmpPatched(size_t at, uint32_t value, bool sixteenBits = false) {
  Bytes bmp = encodeBmp(patternPicture(4, 3), 24, false);
  sixteenBits ? putLe16(bmp, at, value) : putLe32(bmp, at, value);
  return bmp;
}

// Works on its own copy. The size must not exceed the file's, since resize() would then append
// zero bytes instead of cutting.
Bytes cut(Bytes b, size_t size) {
  b.resize(size);
  return b;
}

// Inverts a single bit, which is enough to spoil a signature: the P of PNG, 0x50, becomes 0x10.
Bytes flipped(Bytes b, size_t at) {
  b[at] ^= 0x40;
  return b;
}

struct ErrorCase {
  const char* name;
  Decode decode;
  // A function, so that the file is built while the test runs and not during static
  // initialisation.
  std::function<Bytes()> bytes;
  std::string message;
};

// The size cases show that the pixel count matters, not just the sides: PNG 16385 x 1 passes the
// size check and fails for lack of data, while 12000 x 12000, 144 million pixels, is refused
// although both sides are shorter. BMP height INT_MIN is reported as 2147483648, which a 32-bit
// int cannot hold, so its sign has to be dropped in a wider or unsigned type.
const ErrorCase kErrorCases[] = {
    {"PNG signature", decodePng, [] { return flipped(encodePng(patternPicture(4, 4)), 1); },
     "PNG: invalid file signature"},
    {"PNG truncated", decodePng,
     [] {
       auto b = encodePng(patternPicture(16, 16));
       return cut(b, b.size() / 2);
     },
     "PNG: truncated file"},
    {"PNG huge", decodePng, [] { return pngClaiming(100000, 100000); },
     "PNG: picture too large (100000 x 100000)"},
    {"PNG too wide", decodePng, [] { return pngClaiming(0x7fffffff, 1); },
     "PNG: picture too large (2147483647 x 1)"},
    {"PNG wide, data for 8 x 8", decodePng, [] { return pngClaiming(16385, 1); },
     "PNG: damaged file (Not enough image data)"},
    {"PNG too many pixels", decodePng, [] { return pngClaiming(12000, 12000); },
     "PNG: picture too large (12000 x 12000)"},
    {"PNG no width", decodePng, [] { return pngClaiming(0, 5); },
     "PNG: invalid picture size (0 x 5)"},
    {"JPEG signature", decodeJpeg, [] { return flipped(encodeJpeg(patternPicture(4, 4)), 1); },
     "JPEG: not a JPEG file"},
    {"JPEG cut before its frame header", decodeJpeg,
     [] { return cut(encodeJpeg(patternPicture(4, 4)), 20); }, "JPEG: truncated file"},
    {"JPEG huge", decodeJpeg, [] { return jpegClaiming(65000, 65000); },
     "JPEG: picture too large (65000 x 65000)"},
    {"JPEG too many pixels to hold", decodeJpeg, [] { return jpegClaiming(20000, 20000); },
     "JPEG: picture too large (20000 x 20000)"},
    {"GIF signature", decodeGif, [] { return flipped(encodeGif(smallGif(4, 4)), 0); },
     "GIF: not a GIF file"},
    {"GIF truncated", decodeGif,
     [] {
       auto b = encodeGif(smallGif(16, 16));
       // Six bytes reach back past the trailer and the block terminator into the LZW data.
       return cut(b, b.size() - 6);
     },
     "GIF: truncated file"},
    {"GIF cut after its frame header", decodeGif,
     [] {
       auto b = encodeGif(smallGif(16, 16));
       // Keeps the code size byte but not the length of the first sub-block.
       return cut(b, gifFrameData(b) + 1);
     },
     "GIF: truncated file"},
    // Codes of all ones name table entries that do not exist yet.
    {"GIF damaged from its first code", decodeGif,
     [] { return gifDataPatched(2, {0xFF, 0xFF}); },
     "GIF: damaged file (Image is defective, decoding aborted)"},
    // Code size 2: the first 3-bit code is 5, the end of the data.
    {"GIF end code before the frame is complete", decodeGif,
     [] { return gifDataPatched(2, {0x05}); },
     "GIF: damaged file (Image EOF detected before image complete)"},
    // Sizes 9 to 11 are decoded by our own decoder: this data was written for size 2.
    {"GIF LZW code size 9 over data of another", decodeGif, [] { return gifDataPatched(0, {9}); },
     "GIF: damaged file (Image is defective, decoding aborted)"},
    {"GIF LZW code size 12 after a local colour table", decodeGif,
     [] { return gifDataPatched(0, {12}, {0x101010, 0x202020}); },
     "GIF: unsupported feature (LZW code size 12)"},
    {"GIF huge screen", decodeGif, [] { return gifScreen(65535, 65535); },
     "GIF: picture too large (65535 x 65535)"},
    {"GIF huge frame", decodeGif, [] { return gifFrame(65535, 65535); },
     "GIF: picture too large (65535 x 65535)"},
    {"GIF empty screen", decodeGif, [] { return gifScreen(0, 4); },
     "GIF: invalid picture size (0 x 4)"},
    {"GIF without frames", decodeGif, gifWithoutFrames, "GIF: no picture in file"},
    {"BMP signature", decodeBmp,
     [] { return flipped(encodeBmp(patternPicture(2, 2), 24, false), 0); }, "BMP: not a BMP file"},
    {"BMP truncated", decodeBmp,
     [] {
       auto b = encodeBmp(patternPicture(4, 3), 24, false);
       // Rows of 4 pixels take 12 bytes and need no padding, so the lost byte belongs to a pixel.
       return cut(b, b.size() - 1);
     },
     "BMP: truncated file"},
    {"BMP header only", decodeBmp,
     [] { return cut(encodeBmp(patternPicture(4, 3), 24, false), 30); }, "BMP: truncated file"},
    {"BMP pixels past the end", decodeBmp, [] { return bmpPatched(10, 0xFFFFFFF0); },
     "BMP: truncated file"},
    {"BMP huge", decodeBmp,
     [] {
       auto b = bmpPatched(18, 100000);
       // bmpPatched changes one field, the width here; the height needs a second write.
       putLe32(b, 22, 100000);
       return b;
     },
     "BMP: picture too large (100000 x 100000)"},
    {"BMP tall top-down, data for 3 rows", decodeBmp,
     [] { return bmpPatched(22, uint32_t(-20000)); }, "BMP: truncated file"},
    {"BMP height INT_MIN", decodeBmp, [] { return bmpPatched(22, 0x80000000u); },
     "BMP: picture too large (4 x 2147483648)"},
    {"BMP negative width", decodeBmp, [] { return bmpPatched(18, uint32_t(-4)); },
     "BMP: invalid picture size (-4 x 3)"},
    {"BMP RLE", decodeBmp, [] { return bmpPatched(30, 1); },
     "BMP: only uncompressed 24-bit and 32-bit pictures are supported"},
    {"BMP 8-bit", decodeBmp, [] { return bmpPatched(28, 8, true); },
     "BMP: only uncompressed 24-bit and 32-bit pictures are supported"},
    {"BMP core header", decodeBmp, [] { return bmpPatched(14, 12); }, "BMP: unsupported header"},
};

TEST(CorruptInput, EachFailureHasItsOwnMessage) {
  for (const auto& c : kErrorCases) EXPECT_EQ(messageOf(c.decode, c.bytes()), c.message) << c.name;
}

// Header-only truncations fail; JPEG never gets past its first marker.
TEST(CorruptInput, HeadersCutShortFail) {
  const Bytes jpeg = encodeJpeg(patternPicture(8, 8));
  for (size_t n : {0, 1, 2, 3, 10, 40}) {
    const std::string message = messageOf(decodeJpeg, cut(jpeg, n));
    // rfind with position 0 is a prefix test, so the marker for a decoded picture fails it too.
    EXPECT_EQ(message.rfind("JPEG: ", 0), 0u) << n << ": " << message;
  }
}

struct Fixture {
  const char* name;
  Decode decode;
  // Ready-made bytes, since the tests below damage the same file hundreds of times.
  Bytes bytes;
};

std::vector<Fixture> fixtures() {
  tk::Bitmap translucent = patternPicture(24, 16);
  translucent.alpha().assign(24 * 16, 0);
  // The 384 values wrap at 256, so entry 85 is 255 and entry 86 is 2: the plane mixes clear,
  // partial and opaque pixels.
  for (size_t i = 0; i < translucent.alpha().size(); ++i) translucent.alpha()[i] = uint8_t(i * 3);

  PngImage palette{16, 8, 3 /* PNG_COLOR_TYPE_PALETTE */, 4};
  palette.palette = {{{255, 0, 0}}, {{0, 255, 0}}, {{0, 0, 255}}, {{9, 9, 9}}};
  // One entry fewer than the palette has; PNG treats colours without an entry as opaque.
  palette.paletteAlpha = {255, 0, 128};
  // Sixteen 4-bit pixels make 8 bytes a row, two pixels to a byte. Both halves stay below 4, the
  // palette's size: i = 7 gives 3 and 2, so 0x32.
  for (int i = 0; i < 8 * 8; ++i) palette.rows.push_back(uint8_t((i % 4) << 4 | (i / 3) % 4));

  // Lies inside the 24 x 16 screen without filling it, so the decoder also has to deal with
  // uncovered pixels.
  GifFrame first{2, 1, 19, 13};
  for (int i = 0; i < 19 * 13; ++i) first.indices.push_back(uint8_t(i % 4));
  first.interlaced = true;
  first.transparent = 2;
  GifFrame second{0, 0, 8, 8, Bytes(64, 3)};

  return {
      {"PNG RGBA interlaced", decodePng, encodePng(translucent, true)},
      {"PNG palette tRNS", decodePng, encodePng(palette)},
      {"JPEG baseline", decodeJpeg, encodeJpeg(patternPicture(24, 16), JpegKind::Baseline, 80)},
      {"JPEG progressive", decodeJpeg,
       encodeJpeg(patternPicture(24, 16), JpegKind::Progressive, 80)},
      {"GIF interlaced animated", decodeGif, encodeGif({24, 16, kPalette, 1, {first, second}})},
      {"BMP 24-bit", decodeBmp, encodeBmp(patternPicture(7, 5), 24, false)},
      {"BMP 32-bit top-down", decodeBmp, encodeBmp(patternPicture(5, 4), 32, true)},
  };
}

// Decodes damaged bytes: only DecodeError may come out, and a picture that does come out
// must be consistent. Returns whether a picture came out.
bool expectSafe(const Fixture& f, const Bytes& bytes, const std::string& what) {
  try {
    const tk::Bitmap b = f.decode(bytes);
    EXPECT_GT(b.width(), 0) << f.name << " " << what;
    EXPECT_GT(b.height(), 0) << f.name << " " << what;
    // Multiplies in 64 bits, so that an oversized result cannot overflow and slip under the limit.
    EXPECT_LE(int64_t(b.width()) * b.height(), kMaxFullPixels) << f.name << " " << what;
    EXPECT_TRUE(b.alpha().empty() || b.alpha().size() == size_t(b.width()) * b.height())
        << f.name << " " << what;
    return true;
  } catch (const DecodeError&) {
  } catch (const std::exception& e) {
    // Reached by std::bad_alloc as well, so an allocation that fails on a false header counts as a
    // failure.
    ADD_FAILURE() << f.name << " " << what << ": unexpected " << e.what();
  }
  return false;
}

TEST(CorruptInput, TruncationAtEveryOffsetIsHandled) {
  for (const auto& f : fixtures()) {
    // The loop below accepts both outcomes, so these two checks give it meaning: the intact file
    // must decode, and an eighth of it must not.
    ASSERT_NO_THROW(f.decode(f.bytes)) << f.name;
    EXPECT_THROW(f.decode(cut(f.bytes, f.bytes.size() / 8)), DecodeError) << f.name;
    for (size_t n = 0; n < f.bytes.size(); ++n)
      expectSafe(f, cut(f.bytes, n), "cut at " + std::to_string(n));
  }
}

TEST(CorruptInput, RandomByteDamageIsHandled) {
  std::mt19937 random(20240521);  // fixed: a failure is reproducible
  for (const auto& f : fixtures()) {
    int rejected = 0;
    for (int round = 0; round < 400; ++round) {
      Bytes damaged = f.bytes;
      // One to four hits; two of them may fall on the same byte.
      const int hits = 1 + int(random() % 4);
      std::string what = "round " + std::to_string(round) + ":";
      for (int k = 0; k < hits; ++k) {
        const size_t at = random() % damaged.size();
        // Half of the hits flip one bit, a small change, and half replace the whole byte.
        if (random() % 2)
          damaged[at] ^= uint8_t(1u << (random() % 8));
        else
          damaged[at] = uint8_t(random());
        what += " @" + std::to_string(at);
      }
      rejected += !expectSafe(f, damaged, what);
    }
    // Keeps the test from passing with a decoder that accepts everything.
    EXPECT_GT(rejected, 0) << f.name << ": damage was never noticed";
  }
}

}  // namespace
}  // namespace media::testing
