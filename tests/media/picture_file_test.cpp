/*
 * Writes small pictures to a temporary folder and loads them back by path. One test shows that the
 * extension picks the decoder in any mix of cases, the other that each failure, from a bad name to
 * the wrong content, gives its exact message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "fixtures.h"
#include "media/picture_decoder.h"

namespace media::testing {
namespace {

// Only DecodeError becomes a message; any other exception escapes and fails the test.
std::string messageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const DecodeError& e) {
    return e.what();
  }
  return "(no error)";
}

// Same size as the 3 x 2 pattern picture but with other pixels, so the table below compares only
// its size.
GifImage smallGif() {
  GifFrame f{0, 0, 3, 2, {1, 2, 3, 0, 1, 2}};
  return {3, 2, {0, 0xFF0000, 0x00FF00, 0x0000FF}, 0, {f}};
}

TEST(PictureFile, DecoderIsChosenByExtensionInAnyCase) {
  TempDir dir;
  const tk::Bitmap picture = patternPicture(3, 2);
  struct Case {
    const char* name;
    Bytes bytes;
    bool exact;  // lossless, and the same pixels as `picture`
  };
  const Case cases[] = {
      {"a.png", encodePng(picture), true},
      {"b.PNG", encodePng(picture), true},
      {"c.jpg", encodeJpeg(picture), false},
      {"d.JpEg", encodeJpeg(picture), false},
      {"e.gif", encodeGif(smallGif()), false},
      {"f.GIF", encodeGif(smallGif()), false},
      {"g.bmp", encodeBmp(picture, 24, false), true},
      {"h.Bmp", encodeBmp(picture, 32, true), true},
      {"with.dots.in.name.png", encodePng(picture), true},
  };
  for (const auto& c : cases) {
    const tk::Bitmap loaded = loadPicture(dir.write(c.name, c.bytes)).bitmap();
    EXPECT_EQ(loaded.size(), picture.size()) << c.name;
    if (c.exact) {
      EXPECT_EQ(loaded, picture) << c.name;
    }
  }
  // The last of the six indices, at (2, 1), is 2: green in the palette.
  EXPECT_EQ(loadPicture(dir.write("i.gif", encodeGif(smallGif()))).bitmap().pixel(2, 1), 0x00FF00u);
}

TEST(PictureFile, ErrorsNameTheProblem) {
  TempDir dir;
  const Bytes png = encodePng(patternPicture(2, 2));
  const std::string folder = dir.path().string();
  // A folder with a picture's extension gets past the extension check, so the refusal comes from
  // its not being a regular file.
  std::filesystem::create_directory(folder + "/folder.png");
  // Sparse: over the largest picture file read, at no cost.
  std::filesystem::resize_file(dir.write("huge.png", png), (uintmax_t(512) << 20) + 1);
  struct Case {
    std::string path;
    std::string message;
  };
  // The bytes are a valid PNG in all but the empty file, so the name or the decoder it picks
  // causes the error. In "dotted.png/inside" the dot belongs to the folder, which doesn't exist:
  // the extension is judged before the file is opened.
  const Case cases[] = {
      {dir.write("x.xyz", png), "Unknown picture file extension (.xyz)"},
      {dir.write("noextension", png), "Unknown picture file extension ()"},
      {folder + "/dotted.png/inside", "Unknown picture file extension ()"},
      {folder + "/missing.png",
       "Cannot open file \"" + folder + "/missing.png\". No such file or directory"},
      {folder + "/folder.png",
       "Cannot open file \"" + folder + "/folder.png\". Not a regular file"},
      {folder + "/huge.png", "Cannot open file \"" + folder + "/huge.png\". File too large"},
      {dir.write("png-inside.gif", png), "GIF: not a GIF file"},
      {dir.write("png-inside.jpg", png), "JPEG: not a JPEG file"},
      {dir.write("png-inside.bmp", png), "BMP: not a BMP file"},
      {dir.write("empty.png", {}), "PNG: invalid file signature"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(messageOf([&] { loadPicture(c.path); }), c.message) << c.path;
}

}  // namespace
}  // namespace media::testing
