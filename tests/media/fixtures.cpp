/*
 * Builds PNG, JPEG, GIF and BMP pictures in memory, from bitmaps or from raw samples and palette
 * indices, so that decoder tests know what to expect. libpng and giflib push their output through
 * sink callbacks into a vector local to the encoding function, TurboJPEG returns a buffer that is
 * copied and freed, and the BMP is written byte by byte. Failures surface as exceptions. For tests
 * that damage a GIF, gifFrameData walks an encoded file to where a frame's compressed data starts.
 */
#include "fixtures.h"

#include <gif_lib.h>
#include <png.h>
#include <turbojpeg.h>

#include <bit>
#include <csetjmp>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace media::testing {

// The masks wrap each channel into 0-255. Swapping x and y changes the result: (1, 0) gives 37,
// 17, 101 and (0, 1) gives 5, 70, 101.
tk::Color patternColor(int x, int y) {
  return tk::rgb((x * 37 + y * 5) & 255, (y * 53 + 17) & 255, ((x + y) * 11 + 90) & 255);
}

tk::Bitmap patternPicture(int w, int h) {
  tk::Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.setPixel(x, y, patternColor(x, y));
  return b;
}

// ---- PNG ---------------------------------------------------------------------------------

namespace {

void pngSink(png_structp png, png_bytep data, size_t n) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}
// Nothing to flush, but the function is needed: given a null one, libpng falls back to its stdio
// flush and would treat the vector as a FILE.
void pngFlush(png_structp) {}

int samplesPerPixel(int colorType) {
  switch (colorType) {
    case PNG_COLOR_TYPE_RGB:
      return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return 4;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    default:
      return 1;
  }
}

// setjmp lives here with trivially destructible locals only.
bool writePng(png_structp png, png_infop info, const PngImage& im, png_bytepp rows,
              png_colorp palette, png_color_16* key) {
  // libpng reports an error by jumping back here, where setjmp then returns nonzero. The vectors
  // that rows and palette point into belong to encodePng, so the jump skips no destructor of
  // theirs.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, im.width, im.height, im.bitDepth, im.colorType,
               im.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (palette) png_set_PLTE(png, info, palette, int(im.palette.size()));
  if (!im.paletteAlpha.empty())
    png_set_tRNS(png, info, im.paletteAlpha.data(), int(im.paletteAlpha.size()), nullptr);
  if (key) png_set_tRNS(png, info, nullptr, 0, key);
  png_write_info(png, info);
  // This call makes the Adam7 passes itself, which is why it gets pointers to the whole picture
  // and the rows stay in plain order.
  png_write_image(png, rows);
  png_write_end(png, info);
  return true;
}

}  // namespace

Bytes encodePng(const PngImage& im) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, pngSink, pngFlush);
  // Rows are padded to whole bytes: 5 palette pixels of 2 bits give (10 + 7) / 8 = 2 bytes. libpng
  // reads that many from each row pointer, so the total must match before the pointers are made.
  const size_t rowBytes = (size_t(im.width) * samplesPerPixel(im.colorType) * im.bitDepth + 7) / 8;
  if (im.rows.size() != rowBytes * im.height) throw std::logic_error("PNG fixture: wrong row data");
  std::vector<png_bytep> rows(im.height);
  for (int y = 0; y < im.height; ++y)
    rows[y] = const_cast<png_bytep>(im.rows.data() + rowBytes * y);
  std::vector<png_color> palette;
  for (auto& c : im.palette) palette.push_back({c[0], c[1], c[2]});
  png_color_16 key{};
  if (im.keyColour) {
    // The first value fills both grey and red; the colour type decides which of the two libpng
    // writes.
    key.gray = (*im.keyColour)[0];
    key.red = (*im.keyColour)[0];
    key.green = (*im.keyColour)[1];
    key.blue = (*im.keyColour)[2];
  }
  const bool ok = writePng(png, info, im, rows.data(), palette.empty() ? nullptr : palette.data(),
                           im.keyColour ? &key : nullptr);
  png_destroy_write_struct(&png, &info);
  if (!ok) throw std::runtime_error("PNG fixture: libpng refused to write");
  return out;
}

Bytes encodePng(const tk::Bitmap& picture, bool interlaced) {
  PngImage im(picture.width(), picture.height(),
              picture.hasAlpha() ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, 8, interlaced);
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x) {
      const tk::Color c = picture.pixel(x, y);
      im.rows.insert(im.rows.end(),
                     {uint8_t(tk::red(c)), uint8_t(tk::green(c)), uint8_t(tk::blue(c))});
      if (picture.hasAlpha()) im.rows.push_back(picture.alphaAt(x, y));
    }
  return encodePng(im);
}

// ---- JPEG --------------------------------------------------------------------------------

namespace {

Bytes compress(const uint8_t* pixels, int w, int h, int pitch, int pixelFormat, int subsamp,
               int quality, int flags) {
  std::unique_ptr<void, int (*)(tjhandle)> tj(tjInitCompress(), tjDestroy);
  // Null with size 0 makes TurboJPEG allocate the output itself, so it has to go back through
  // tjFree on both paths.
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  if (tjCompress2(tj.get(), pixels, w, pitch, h, pixelFormat, &jpeg, &size, subsamp, quality,
                  flags) != 0) {
    tjFree(jpeg);
    throw std::runtime_error(std::string("JPEG fixture: ") + tjGetErrorStr2(tj.get()));
  }
  Bytes out(jpeg, jpeg + size);
  tjFree(jpeg);
  return out;
}

}  // namespace

Bytes encodeJpeg(const tk::Bitmap& picture, JpegKind kind, int quality) {
  Bytes rgb;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const tk::Color c = picture.pixel(x, y);
      rgb.insert(rgb.end(), {uint8_t(tk::red(c)), uint8_t(tk::green(c)), uint8_t(tk::blue(c))});
    }
  return compress(rgb.data(), picture.width(), picture.height(), picture.width() * 3, TJPF_RGB,
                  TJSAMP_444, quality, kind == JpegKind::Progressive ? TJFLAG_PROGRESSIVE : 0);
}

Bytes encodeJpegGrey(const Bytes& grey, int w, int h) {
  return compress(grey.data(), w, h, w, TJPF_GRAY, TJSAMP_GRAY, 95, 0);
}

Bytes encodeJpegCmyk(const Bytes& cmyk, int w, int h) {
  return compress(cmyk.data(), w, h, w * 4, TJPF_CMYK, TJSAMP_444, 95, 0);
}

// ---- GIF ---------------------------------------------------------------------------------

namespace {

int gifSink(GifFileType* gif, const GifByteType* data, int n) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + n);
  return n;
}

using MapPtr = std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)>;

MapPtr makeMap(const std::vector<tk::Color>& colours) {
  std::vector<GifColorType> c;
  for (tk::Color k : colours)
    c.push_back({uint8_t(tk::red(k)), uint8_t(tk::green(k)), uint8_t(tk::blue(k))});
  // giflib copies the colours and returns null for a count that is not a power of two: 8 passes, 6
  // does not.
  MapPtr map(GifMakeMapObject(int(c.size()), c.data()), GifFreeMapObject);
  if (!map) throw std::logic_error("GIF fixture: palette size must be a power of two");
  return map;
}

void check(int result, const char* what) {
  if (result != GIF_OK) throw std::runtime_error(std::string("GIF fixture: ") + what);
}

void putFrame(GifFileType* gif, const GifFrame& f) {
  // A transparent index travels in the control block, so it forces one. Without either, delayCs
  // and disposal are not written at all.
  if (f.control || f.transparent >= 0) {
    GraphicsControlBlock gcb{f.disposal, false, f.delayCs, f.transparent};
    GifByteType ext[4];
    const size_t n = EGifGCBToExtension(&gcb, ext);
    check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(n), ext), "GCB");
  }
  MapPtr local =
      f.localPalette.empty() ? MapPtr(nullptr, GifFreeMapObject) : makeMap(f.localPalette);
  // giflib's encoder forgets, without freeing, the last frame's local palette when a frame
  // without one follows.
  if (!local && gif->Image.ColorMap) {
    GifFreeMapObject(gif->Image.ColorMap);
    gif->Image.ColorMap = nullptr;
  }
  check(EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, local.get()),
        "frame");
  // giflib writes lines in the order given: an interlaced frame goes out pass by pass.
  std::vector<int> order;
  if (f.interlaced) {
    // The four interlace passes. With height 10 the order is 0, 8, then 4, then 2, 6, then 1, 3,
    // 5, 7, 9; a pass whose start is past the last row adds nothing.
    const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int p = 0; p < 4; ++p)
      for (int y = start[p]; y < f.height; y += step[p]) order.push_back(y);
  } else {
    for (int y = 0; y < f.height; ++y) order.push_back(y);
  }
  for (int y : order)
    check(EGifPutLine(gif, const_cast<GifPixelType*>(f.indices.data() + size_t(y) * f.width),
                      f.width),
          "line");
}

void putLoopCount(GifFileType* gif, int count) {
  // Sub-block id 1, then the count in little-endian order: 300 becomes 0x2C, 0x01. Two bytes limit
  // it to 65535.
  const GifByteType loop[] = {1, GifByteType(count & 0xFF), GifByteType(count >> 8)};
  check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), "loop");
  check(EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0"), "loop");
  check(EGifPutExtensionBlock(gif, 3, loop), "loop");
  check(EGifPutExtensionTrailer(gif), "loop");
}

}  // namespace

size_t gifFrameData(const Bytes& gif, int frame) {
  const auto tableSize = [](uint8_t packed) {
    // Bit 7 says a colour table follows and the low three bits n give 2^(n+1) entries of 3 bytes:
    // n = 2 means 8 colours, 3 << 3 = 24 bytes.
    return (packed & 0x80) ? size_t(3) << ((packed & 7) + 1) : 0;
  };
  const auto skipSubBlocks = [&](size_t at) {
    while (gif.at(at) != 0) at += 1 + gif[at];
    return at + 1;
  };
  // A 6-byte signature and a 7-byte screen descriptor, whose packed byte is at offset 10, come
  // before the global table. Reads past the end throw through at().
  size_t at = 13 + tableSize(gif.at(10));
  for (;;) {
    if (gif.at(at) == 0x21) {  // extension: label, then sub-blocks
      at = skipSubBlocks(at + 2);
      continue;
    }
    if (gif.at(at) != 0x2C) throw std::logic_error("GIF fixture: no such frame");
    const size_t data = at + 10 + tableSize(gif.at(at + 9));
    if (frame-- == 0) return data;
    at = skipSubBlocks(data + 1);
  }
}

Bytes encodeGif(const GifImage& im) {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, gifSink, &error);
  if (!gif) throw std::runtime_error("GIF fixture: EGifOpen");
  try {
    // Extensions belong to GIF89a. The version has to be set before the screen descriptor, since
    // that call writes the signature.
    EGifSetGifVersion(gif, true);
    MapPtr global = makeMap(im.palette);
    check(EGifPutScreenDesc(gif, im.width, im.height, 8, im.background, global.get()), "screen");
    if (im.loopCount) putLoopCount(gif, *im.loopCount);
    for (const auto& f : im.frames) putFrame(gif, f);
  } catch (...) {
    EGifCloseFile(gif, &error);
    throw;
  }
  // Closing writes the trailer byte, so out is complete only after this succeeds.
  if (EGifCloseFile(gif, &error) != GIF_OK) throw std::runtime_error("GIF fixture: close");
  return out;
}

// ---- BMP ---------------------------------------------------------------------------------

namespace {
void put16(Bytes& b, uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void put32(Bytes& b, uint32_t v) {
  b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}
}  // namespace

Bytes encodeBmp(const tk::Bitmap& picture, int bitsPerPixel, bool topDown) {
  const int w = picture.width(), h = picture.height(), bpp = bitsPerPixel / 8;
  // Rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits take 9 bytes and a stride of 12.
  // No palette is written, so bitsPerPixel has to be 24 or 32.
  const uint32_t stride = (uint32_t(w) * bpp + 3) & ~3u;
  Bytes b;
  b.insert(b.end(), {'B', 'M'});
  put32(b, 54 + stride * h);
  put32(b, 0);
  put32(b, 54);
  put32(b, 40);
  put32(b, uint32_t(w));
  // A negative height marks rows stored top first; -2 goes out as FE FF FF FF.
  put32(b, uint32_t(topDown ? -h : h));
  put16(b, 1);
  put16(b, uint32_t(bitsPerPixel));
  for (int i = 0; i < 6; ++i) put32(b, 0);  // BI_RGB, image size, resolution, palette
  for (int row = 0; row < h; ++row) {
    const int y = topDown ? row : h - 1 - row;
    for (int x = 0; x < w; ++x) {
      const tk::Color c = picture.pixel(x, y);
      b.insert(b.end(), {uint8_t(tk::blue(c)), uint8_t(tk::green(c)), uint8_t(tk::red(c))});
      if (bpp == 4) b.push_back(0);
    }
    b.resize(b.size() + (stride - uint32_t(w) * bpp), 0);
  }
  return b;
}

// ---- temporary folder ----------------------------------------------------------------------

std::string TempDir::write(const std::string& name, const Bytes& bytes) const {
  const auto file = path() / name;
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // This also catches a file that did not open, since the stream is then already in a failed
  // state.
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return file.string();
}

}  // namespace media::testing
