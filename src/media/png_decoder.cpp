// PNG through libpng. Every transformation ends in 8-bit BGRA (on a little-endian machine),
// read straight into the Bitmap's 32-bit words, then split into colour and alpha.
#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "media/decode_support.h"
#include "media/picture_decoder.h"

namespace media {
namespace {

constexpr const char* kFormat = "PNG";
constexpr size_t kChunkMemoryLimit = 8u << 20;  // text, ICC profiles and other ancillary chunks

// Where libpng reads from and where its error message is kept until after the longjmp.
struct PngSource {
  std::span<const uint8_t> data;
  size_t pos = 0;
  char message[160] = {};
};

void onError(png_structp png, png_const_charp msg) {
  auto* src = static_cast<PngSource*>(png_get_error_ptr(png));
  std::strncpy(src->message, msg ? msg : "corrupt file", sizeof src->message - 1);
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void onRead(png_structp png, png_bytep out, size_t count) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  if (count > src->data.size() - src->pos) png_error(png, "truncated file");
  std::memcpy(out, src->data.data() + src->pos, count);
  src->pos += count;
}

// RAII owner of libpng's read and info structures.
class PngReader {
 public:
  explicit PngReader(PngSource& src) {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src, onError, onWarning);
    if (png_) info_ = png_create_info_struct(png_);
    if (!png_ || !info_) {
      png_destroy_read_struct(&png_, &info_, nullptr);
      detail::fail(kFormat, "out of memory");
    }
    png_set_read_fn(png_, &src, onRead);
    png_set_user_limits(png_, kMaxPictureSide, kMaxPictureSide);
    png_set_chunk_malloc_max(png_, kChunkMemoryLimit);
  }
  ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

struct PngLayout {
  uint32_t width = 0, height = 0;
  size_t rowBytes = 0;
  bool hasAlpha = false;
};

// The two functions below hold setjmp: only trivially destructible locals may live in them.
bool readLayout(png_structp png, png_infop info, PngLayout& out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  const int colorType = png_get_color_type(png, info);
  out.hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
  png_set_expand(png);  // palette -> RGB, grey < 8 bits -> 8 bits, tRNS -> alpha
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  constexpr bool little = std::endian::native == std::endian::little;
  if (little)
    png_set_bgr(png);  // bytes B,G,R,A make the word 0xAARRGGBB
  else
    png_set_swap_alpha(png);  // bytes A,R,G,B make the word 0xAARRGGBB
  if (!out.hasAlpha) png_set_filler(png, 0xFF, little ? PNG_FILLER_AFTER : PNG_FILLER_BEFORE);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  out.width = png_get_image_width(png, info);
  out.height = png_get_image_height(png, info);
  out.rowBytes = png_get_rowbytes(png, info);
  return true;
}

bool readRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  return true;
}

// The IHDR's size, read before libpng sees the file, so that our own budget decides.
void checkHeaderSize(std::span<const uint8_t> data) {
  static const uint8_t kIhdr[] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  if (data.size() < 24 || std::memcmp(data.data() + 8, kIhdr, 8) != 0) return;  // libpng decides
  auto be32 = [&](size_t at) {
    return uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 |
           data[at + 3];
  };
  detail::checkPictureSize(kFormat, be32(16), be32(20));
}

}  // namespace

tk::Bitmap decodePng(std::span<const uint8_t> data) {
  if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0)
    detail::fail(kFormat, "invalid file signature");
  checkHeaderSize(data);

  PngSource src{data};
  PngReader reader(src);
  PngLayout layout;
  if (!readLayout(reader.png(), reader.info(), layout)) detail::fail(kFormat, src.message);
  detail::checkPictureSize(kFormat, layout.width, layout.height);
  if (layout.rowBytes != size_t(layout.width) * 4)
    detail::fail(kFormat, "unsupported pixel layout");

  tk::Bitmap picture(int(layout.width), int(layout.height), tk::colors::black);
  std::vector<png_bytep> rows(layout.height);
  for (uint32_t y = 0; y < layout.height; ++y)
    rows[y] = reinterpret_cast<png_bytep>(picture.row(int(y)));
  if (!readRows(reader.png(), rows.data())) detail::fail(kFormat, src.message);

  tk::Color* px = picture.data();
  const size_t count = size_t(layout.width) * layout.height;
  if (layout.hasAlpha) {
    auto& alpha = picture.alpha();
    alpha.resize(count);
    for (size_t i = 0; i < count; ++i) alpha[i] = uint8_t(px[i] >> 24);
  }
  for (size_t i = 0; i < count; ++i) px[i] &= 0xFFFFFF;
  detail::dropOpaqueAlpha(picture);
  return picture;
}

}  // namespace media
