// JPEG through TurboJPEG 2.1: header first (size budget), then a full decode into the
// Bitmap's 32-bit words. CMYK/YCCK files are decoded to CMYK and converted here, since
// libjpeg has no CMYK -> RGB conversion.
#include <turbojpeg.h>

#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "media/decode_support.h"
#include "media/picture_decoder.h"

namespace media {
namespace {

constexpr const char* kFormat = "JPEG";
// Stops the progressive-scan flood of a hostile file (more than 500 scans is an error).
constexpr int kFlags = TJFLAG_LIMITSCANS;
// Bytes B,G,R,X (or X,R,G,B on a big-endian machine) form the word 0xXXRRGGBB.
constexpr int kWordFormat = std::endian::native == std::endian::little ? TJPF_BGRX : TJPF_XRGB;

// RAII owner of a TurboJPEG decompressor; its calls turn failures into DecodeError.
class JpegDecompressor {
 public:
  JpegDecompressor() : handle_(tjInitDecompress()) {
    if (!handle_) detail::fail(kFormat, "cannot start the decoder");
  }
  ~JpegDecompressor() { tjDestroy(handle_); }
  JpegDecompressor(const JpegDecompressor&) = delete;
  JpegDecompressor& operator=(const JpegDecompressor&) = delete;

  struct Header {
    int width = 0, height = 0, colorspace = 0;
  };

  Header readHeader(std::span<const uint8_t> data) {
    Header h;
    int subsamp = 0;
    if (tjDecompressHeader3(handle_, data.data(), data.size(), &h.width, &h.height, &subsamp,
                            &h.colorspace) != 0 &&
        tjGetErrorCode(handle_) != TJERR_WARNING)
      failWithLibraryMessage();
    // TurboJPEG reports a stream that ends before any frame header as a picture of 0 x 0.
    if (h.width == 0 && h.height == 0) detail::fail(kFormat, "damaged or truncated file");
    return h;
  }

  // Warnings (damaged or truncated scan data) still give a whole picture: keep it, as
  // picture viewers do; only fatal errors fail.
  void decompress(std::span<const uint8_t> data, uint8_t* out, int width, int pitch, int height,
                  int pixelFormat) {
    if (tjDecompress2(handle_, data.data(), data.size(), out, width, pitch, height, pixelFormat,
                      kFlags) != 0 &&
        tjGetErrorCode(handle_) != TJERR_WARNING)
      failWithLibraryMessage();
  }

 private:
  [[noreturn]] void failWithLibraryMessage() {
    std::string msg = tjGetErrorStr2(handle_);
    if (auto at = msg.find("(): "); at != std::string::npos) msg.erase(0, at + 4);
    detail::fail(kFormat, msg.empty() ? "corrupt file" : msg);
  }

  tjhandle handle_;
};

// Adobe CMYK files store inverted inks (255 = no ink), so each channel is a product.
tk::Color cmykToRgb(const uint8_t* p) {
  const int k = p[3];
  return tk::rgb((p[0] * k + 127) / 255, (p[1] * k + 127) / 255, (p[2] * k + 127) / 255);
}

}  // namespace

tk::Bitmap decodeJpeg(std::span<const uint8_t> data) {
  if (data.size() < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF)
    detail::fail(kFormat, "not a JPEG file");
  JpegDecompressor decoder;
  const auto header = decoder.readHeader(data);
  detail::checkPictureSize(kFormat, header.width, header.height);

  tk::Bitmap picture(header.width, header.height, tk::colors::black);
  const int pitch = header.width * 4;
  if (header.colorspace == TJCS_CMYK || header.colorspace == TJCS_YCCK) {
    // CMYK is also 4 bytes a pixel: decode in place, then convert each word.
    auto* bytes = reinterpret_cast<uint8_t*>(picture.data());
    decoder.decompress(data, bytes, header.width, pitch, header.height, TJPF_CMYK);
    tk::Color* px = picture.data();
    const size_t count = size_t(header.width) * header.height;
    for (size_t i = 0; i < count; ++i) {
      uint8_t cmyk[4];
      std::memcpy(cmyk, px + i, 4);
      px[i] = cmykToRgb(cmyk);
    }
    return picture;
  }
  decoder.decompress(data, reinterpret_cast<uint8_t*>(picture.data()), header.width, pitch,
                     header.height, kWordFormat);
  tk::Color* px = picture.data();
  const size_t count = size_t(header.width) * header.height;
  for (size_t i = 0; i < count; ++i) px[i] &= 0xFFFFFF;
  return picture;
}

}  // namespace media
