// Decoding for the size shown: reduced decodes against the whole picture reduced by the same
// filter, partial pictures, the subsamplings and orientations of real cameras.
#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>

#include "fixtures.h"
#include "media/decode_support.h"
#include "media/exif_orientation.h"
#include "media/picture_decoder.h"
#include "toolkit/scale.h"

namespace media::testing {
namespace {

using Decode = tk::Bitmap (*)(std::span<const uint8_t>);

// A photo-like picture: smooth gradients with some detail, so that scaled JPEG decodes and
// area reduction can be compared.
tk::Bitmap photo(int w, int h) {
  tk::Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.setPixel(x, y, tk::rgb(x * 255 / w, y * 255 / h, ((x / 7 + y / 5) % 2) * 60 + 100));
  return b;
}

struct Difference {
  double mean = 0;
  int max = 0;
};

Difference difference(const tk::Bitmap& a, const tk::Bitmap& b) {
  Difference d;
  if (a.size() != b.size()) return {1e9, 255};
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const tk::Color p = a.pixel(x, y), q = b.pixel(x, y);
      for (int c : {std::abs(tk::red(p) - tk::red(q)), std::abs(tk::green(p) - tk::green(q)),
                    std::abs(tk::blue(p) - tk::blue(q))}) {
        d.mean += c;
        d.max = std::max(d.max, c);
      }
    }
  d.mean /= 3.0 * a.width() * a.height();
  return d;
}

// libjpeg's own encoder, for what TurboJPEG's cannot write: any sampling factors, and an APP1
// segment. `sampling` gives the luma's horizontal and vertical factors (chroma 1 x 1).
Bytes encodeJpegWith(const tk::Bitmap& picture, int hSample, int vSample, const Bytes& app1 = {}) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = JDIMENSION(picture.width());
  c.image_height = JDIMENSION(picture.height());
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  c.comp_info[0].h_samp_factor = hSample;
  c.comp_info[0].v_samp_factor = vSample;
  jpeg_start_compress(&c, TRUE);
  if (!app1.empty()) jpeg_write_marker(&c, JPEG_APP0 + 1, app1.data(), unsigned(app1.size()));
  std::vector<uint8_t> row(size_t(picture.width()) * 3);
  while (c.next_scanline < c.image_height) {
    const tk::Color* px = picture.row(int(c.next_scanline));
    for (int x = 0; x < picture.width(); ++x) {
      row[size_t(x) * 3] = uint8_t(tk::red(px[x]));
      row[size_t(x) * 3 + 1] = uint8_t(tk::green(px[x]));
      row[size_t(x) * 3 + 2] = uint8_t(tk::blue(px[x]));
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  Bytes bytes(out, out + size);
  std::free(out);
  return bytes;
}

// An APP1 segment holding only an orientation, in either byte order.
Bytes exifWithOrientation(int orientation, bool bigEndian) {
  Bytes b = {'E', 'x', 'i', 'f', 0, 0};
  auto u16 = [&](int v) {
    if (bigEndian) b.insert(b.end(), {uint8_t(v >> 8), uint8_t(v)});
    else b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)});
  };
  auto u32 = [&](uint32_t v) {
    if (bigEndian) { u16(int(v >> 16)); u16(int(v & 0xFFFF)); }
    else { u16(int(v & 0xFFFF)); u16(int(v >> 16)); }
  };
  b.insert(b.end(), bigEndian ? std::initializer_list<uint8_t>{'M', 'M'} : std::initializer_list<uint8_t>{'I', 'I'});
  u16(42);
  u32(8);      // IFD0 right after the header
  u16(2);      // two entries: something else first, then the orientation
  u16(0x010F); u16(2); u32(4); u32(0);
  u16(0x0112); u16(3); u32(1); u16(orientation); u16(0);
  u32(0);
  return b;
}

TEST(SizedDecode, ReducedDecodesMatchTheWholePictureReduced) {
  const tk::Bitmap picture = photo(480, 320);
  struct Case {
    const char* name;
    FileType type;
    Bytes bytes;
    double meanTolerance;  // 0: exactly the same pixels
  };
  tk::Bitmap translucent = photo(300, 200);
  translucent.alpha().assign(300 * 200, 0);
  for (size_t i = 0; i < translucent.alpha().size(); ++i) translucent.alpha()[i] = uint8_t(i % 251);
  const Case cases[] = {
      {"PNG", FileType::Png, encodePng(picture), 0},
      {"PNG alpha", FileType::Png, encodePng(translucent), 0},
      {"PNG interlaced", FileType::Png, encodePng(picture, true), 0},
      {"JPEG baseline", FileType::Jpeg, encodeJpeg(picture), 2.0},
      {"JPEG progressive", FileType::Jpeg, encodeJpeg(picture, JpegKind::Progressive), 2.0},
  };
  for (const auto& c : cases) {
    const auto& codec = detail::codecFor(c.type);
    const tk::Bitmap whole = codec.decodeAt(c.bytes, codec.size(c.bytes));
    for (tk::Size target : {tk::Size{240, 160}, tk::Size{59, 40}, tk::Size{7, 3}, tk::Size{1, 1}}) {
      if (c.type == FileType::Png && whole.hasAlpha() && target.w > 150) continue;
      const tk::Bitmap reduced = codec.decodeAt(c.bytes, target);
      const tk::Bitmap expected = tk::scalePicture(whole, target.w, target.h);
      ASSERT_EQ(reduced.size(), target) << c.name;
      const Difference d = difference(reduced, expected);
      if (c.meanTolerance == 0) {
        EXPECT_EQ(reduced, expected) << c.name << " at " << target.w << "x" << target.h;
      } else {
        EXPECT_LE(d.mean, c.meanTolerance) << c.name << " at " << target.w << "x" << target.h;
        EXPECT_LE(d.max, 40) << c.name << " at " << target.w << "x" << target.h;
      }
    }
  }
}

// Area reduction fed row by row gives what the whole-picture reduction gives.
TEST(SizedDecode, RowScalerEqualsScalePicture) {
  const tk::Bitmap src = photo(97, 61);
  for (tk::Size target : {tk::Size{30, 20}, tk::Size{97, 30}, tk::Size{200, 70}, tk::Size{13, 61}}) {
    tk::RowScaler scaler(src.size(), target, false);
    for (int y = 0; y < src.height(); ++y) scaler.addRow(src.row(y));
    EXPECT_EQ(scaler.finish(), tk::scalePicture(src, target.w, target.h))
        << target.w << "x" << target.h;
  }
}

// A file cut off or damaged after its first rows shows those rows, black below them.
TEST(SizedDecode, CutOffPicturesKeepTheRowsDecodedBeforeTheCut) {
  const tk::Bitmap picture = photo(64, 256);
  struct Case {
    const char* name;
    Decode decode;
    Bytes bytes;
    int tolerance;
  };
  const Bytes png = encodePng(picture), jpeg = encodeJpeg(picture);
  const Case cases[] = {
      {"PNG", decodePng, Bytes(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2)), 0},
      {"JPEG", decodeJpeg, Bytes(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(jpeg.size() / 2)), 12},
  };
  for (const auto& c : cases) {
    const tk::Bitmap got = c.decode(c.bytes);
    ASSERT_EQ(got.size(), picture.size()) << c.name;
    for (int x = 0; x < 64; x += 9) {
      const tk::Color top = got.pixel(x, 3), want = picture.pixel(x, 3);
      EXPECT_NEAR(tk::red(top), tk::red(want), c.tolerance) << c.name << " x " << x;
      EXPECT_NEAR(tk::blue(top), tk::blue(want), c.tolerance) << c.name << " x " << x;
      EXPECT_EQ(got.pixel(x, 255), tk::colors::black) << c.name << " x " << x;
    }
  }
}

TEST(SizedDecode, DamageNamesItsCause) {
  const Bytes png = encodePng(photo(16, 16));
  Bytes badCrc = png;
  badCrc[29] ^= 0xFF;  // the IHDR's CRC
  Bytes jpegNoTables = {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0, 8, 0, 8, 1, 1, 0x11, 0, 0xFF, 0xDA,
                        0, 8, 1, 1, 0, 0, 63, 0, 0, 0, 0, 0, 0xFF, 0xD9};
  struct Case {
    const char* name;
    Decode decode;
    Bytes bytes;
    std::string message;
  };
  const Case cases[] = {
      {"PNG header CRC", decodePng, badCrc, "PNG: damaged file (IHDR: CRC error)"},
      {"PNG cut in its header", decodePng, Bytes(png.begin(), png.begin() + 20), "PNG: truncated file"},
      {"JPEG without tables", decodeJpeg, jpegNoTables,
       "JPEG: damaged file (Quantization table 0x00 was not defined)"},
  };
  for (const auto& c : cases) {
    std::string message = "(decoded)";
    try {
      c.decode(c.bytes);
    } catch (const DecodeError& e) {
      message = e.what();
    }
    EXPECT_EQ(message, c.message) << c.name;
  }
}

// Cameras write 4:1:0 and other samplings that TurboJPEG's header call refuses.
TEST(SizedDecode, UnusualSubsamplingsDecode) {
  const tk::Bitmap picture = photo(96, 64);
  for (auto [h, v] : {std::pair{4, 2}, std::pair{4, 1}, std::pair{1, 2}, std::pair{2, 1}}) {
    const tk::Bitmap got = decodeJpeg(encodeJpegWith(picture, h, v));
    ASSERT_EQ(got.size(), picture.size()) << h << "x" << v;
    EXPECT_LE(difference(got, picture).mean, 10.0) << h << "x" << v;
  }
}

TEST(SizedDecode, ExifOrientationIsReadInBothByteOrders) {
  for (int o = 1; o <= 8; ++o)
    for (bool big : {false, true}) EXPECT_EQ(detail::exifOrientation(exifWithOrientation(o, big)), o);
  Bytes cut = exifWithOrientation(6, false);
  cut.resize(cut.size() - 8);  // the entry runs past the end
  EXPECT_EQ(detail::exifOrientation(cut), 1);
  EXPECT_EQ(detail::exifOrientation(Bytes{'E', 'x', 'i', 'f', 0, 0, 'I', 'I'}), 1);
}

// Each orientation turns the stored picture upright: the stored corner that shows top-left.
TEST(SizedDecode, OrientationsTurnThePictureUpright) {
  tk::Bitmap stored(3, 2);
  stored.setPixel(0, 0, 1); stored.setPixel(1, 0, 2); stored.setPixel(2, 0, 3);
  stored.setPixel(0, 1, 4); stored.setPixel(1, 1, 5); stored.setPixel(2, 1, 6);
  struct Case {
    int orientation;
    std::vector<tk::Color> rows;  // the upright picture, row by row
  };
  const Case cases[] = {
      {1, {1, 2, 3, 4, 5, 6}}, {2, {3, 2, 1, 6, 5, 4}}, {3, {6, 5, 4, 3, 2, 1}},
      {4, {4, 5, 6, 1, 2, 3}}, {5, {1, 4, 2, 5, 3, 6}}, {6, {4, 1, 5, 2, 6, 3}},
      {7, {6, 3, 5, 2, 4, 1}}, {8, {3, 6, 2, 5, 1, 4}},
  };
  for (const auto& c : cases) {
    const tk::Bitmap up = detail::applyOrientation(stored, c.orientation);
    std::vector<tk::Color> rows;
    for (int y = 0; y < up.height(); ++y)
      for (int x = 0; x < up.width(); ++x) rows.push_back(up.pixel(x, y));
    EXPECT_EQ(rows, c.rows) << "orientation " << c.orientation;
  }
}

// A camera held upright stores its picture on its side and says so: it shows upright, and
// a reduced decode is reduced in the upright sides.
TEST(SizedDecode, ExifRotatedJpegShowsUpright) {
  const tk::Bitmap upright = photo(40, 64);
  tk::Bitmap stored(64, 40);  // turned a quarter to the left: orientation 6 turns it back
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 64; ++x) stored.setPixel(x, y, upright.pixel(39 - y, x));
  const Bytes jpeg = encodeJpegWith(stored, 1, 1, exifWithOrientation(6, true));
  const tk::Bitmap got = decodeJpeg(jpeg);
  ASSERT_EQ(got.size(), upright.size());
  EXPECT_LE(difference(got, upright).mean, 4.0);
  EXPECT_EQ(detail::decodeJpegAt(jpeg, {20, 32}).size(), (tk::Size{20, 32}));
}

}  // namespace
}  // namespace media::testing

namespace media::testing {
namespace {

// The demo artpack's pictures in the preview: decoded for the box they look as they did when
// every picture was decoded whole and then reduced.
TEST(SizedDecode, DemoPreviewsLookAsWhenDecodedWhole) {
  const std::filesystem::path gfx = std::filesystem::path(ARTPACK_CONTENT) / "GFX";
  ASSERT_TRUE(std::filesystem::is_directory(gfx)) << gfx;
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(gfx)) {
    const std::string path = entry.path().string();
    const tk::Picture preview = loadPicture(path, {466, 273});
    const tk::Size shown = fittedSize(preview.size(), {466, 273});
    const tk::Bitmap whole = loadPicture(path).bitmap();
    const tk::Bitmap before = tk::scalePicture(whole, shown.w, shown.h);
    const Difference d = difference(*preview.pixelsAt(shown), before);
    const bool lossy = fileTypeOf(path) == FileType::Jpeg;
    // A DCT-scaled decode is a slightly sharper reduction than the area filter: detailed
    // pictures differ by a few levels on average (a fractal: 2.9 of 255), others by less.
    EXPECT_LE(d.mean, lossy ? 3.5 : 0.0) << path;
    if (!lossy) {
      EXPECT_EQ(d.max, 0) << path;
    }
    std::printf("%-28s mean %.2f max %d\n", entry.path().filename().string().c_str(), d.mean, d.max);
    ++checked;
  }
  EXPECT_GE(checked, 10);
}

}  // namespace
}  // namespace media::testing
