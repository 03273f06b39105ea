// Large picture files are judged by their head: junk and pictures over the budget are refused
// after a few kilobytes, with the same messages as small files, however large the file.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "bytes_read.h"
#include "claimed_size.h"
#include "fixtures.h"
#include "media/picture_decoder.h"

namespace media::testing {
namespace {

using artpack::testing_support::bytesReadSoFar;
using artpack::testing_support::writeSparseFile;

constexpr uint64_t kLargeFile = uint64_t(511) << 20;
// Far more than any header, far less than the file.
constexpr uint64_t kHeadReadLimit = uint64_t(1) << 20;

std::string junk(size_t n) {
  std::mt19937 rng(11);
  std::string s(n, '\0');
  for (char& c : s) c = char(rng());
  return s;
}

std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

Bytes gifClaiming(uint16_t w, uint16_t h) {
  Bytes gif = encodeGif({4, 4, {0, 0xFFFFFF}, 0, {GifFrame{0, 0, 4, 4, Bytes(16, 1)}}});
  putLe16(gif, 6, w);
  putLe16(gif, 8, h);
  return gif;
}

TEST(LargePictureFile, IsRefusedFromItsHeadWithTheSmallFilesMessage) {
  struct Case {
    const char* name;
    std::string head;
    std::string message;
  };
  const Case cases[] = {
      {"junk.jpg", junk(65536), "JPEG: not a JPEG file"},
      {"junk.png", junk(65536), "PNG: invalid file signature"},
      {"junk.gif", junk(65536), "GIF: not a GIF file"},
      {"junk.bmp", junk(65536), "BMP: not a BMP file"},
      {"zeros.jpg", "", "JPEG: not a JPEG file"},
      {"claims-huge.png", text(pngClaiming(30000, 30000)), "PNG: picture too large (30000 x 30000)"},
      {"claims-huge.jpg", text(jpegClaiming(65000, 65000)),
       "JPEG: picture too large (65000 x 65000)"},
      {"claims-huge.gif", text(gifClaiming(65535, 65535)),
       "GIF: picture too large (65535 x 65535)"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::string path = (dir.path() / c.name).string();
    writeSparseFile(path, c.head, kLargeFile);
    std::string message = "(no error)";
    const uint64_t before = bytesReadSoFar();
    try {
      loadPicture(path);
    } catch (const DecodeError& e) {
      message = e.what();
    }
    const uint64_t read = bytesReadSoFar() - before;
    EXPECT_EQ(message, c.message) << c.name;
    EXPECT_LT(read, kHeadReadLimit) << c.name;
  }
}

// A picture whose header lies beyond the first piece read is still read whole and shown.
TEST(LargePictureFile, HeaderBeyondTheFirstPieceStillLoads) {
  TempDir dir;
  const tk::Bitmap picture = patternPicture(5, 3);
  // A JPEG comment segment of 65533 bytes, twice, before the frame header.
  Bytes jpeg = encodeJpeg(picture);
  Bytes comment = {0xFF, 0xFE, 0xFF, 0xFF};
  comment.resize(65537, 'c');
  jpeg.insert(jpeg.begin() + 2, comment.begin(), comment.end());
  jpeg.insert(jpeg.begin() + 2, comment.begin(), comment.end());
  EXPECT_EQ(loadPicture(dir.write("commented.jpg", jpeg)).bitmap().size(), picture.size());
  // A PNG with a large text chunk before its pixels.
  Bytes png = encodePng(picture);
  const std::string keyword = "Comment";
  Bytes chunk(12 + keyword.size() + 1 + 200000, 'x');
  putBe32(chunk, 0, uint32_t(chunk.size() - 12));
  std::copy_n("tEXt", 4, chunk.begin() + 4);
  std::copy(keyword.begin(), keyword.end(), chunk.begin() + 8);
  chunk[8 + keyword.size()] = 0;
  putBe32(chunk, chunk.size() - 4, crc32(chunk.data() + 4, chunk.size() - 8));
  png.insert(png.begin() + 33, chunk.begin(), chunk.end());  // after the signature and IHDR
  EXPECT_EQ(loadPicture(dir.write("text-chunk.png", png)).bitmap(), picture);
}

}  // namespace
}  // namespace media::testing
