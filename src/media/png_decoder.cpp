// PNG through libpng. Every transformation ends in 8-bit BGRA (on a little-endian machine),
// read a row at a time into 32-bit words, split into colour and alpha, and handed to a row
// scaler: a picture shown reduced is never held whole. Interlaced pictures arrive in passes
// over the whole picture, so they alone are decoded whole first (within the full budget).
#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "media/decode_support.h"
#include "media/picture_decoder.h"
#include "toolkit/scale.h"

namespace media {
namespace {

constexpr const char* kFormat = "PNG";
constexpr size_t kChunkMemoryLimit = 8u << 20;  // text, ICC profiles and other ancillary chunks

// Where libpng reads from and where its error message is kept until after the longjmp.
struct PngSource {
  std::span<const uint8_t> data;
  size_t pos = 0;
  bool ranOut = false;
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
  if (count > src->data.size() - src->pos) {
    src->ranOut = true;
    png_error(png, "truncated file");
  }
  std::memcpy(out, src->data.data() + src->pos, count);
  src->pos += count;
}

// What went wrong, in the user's words: a short file, or damaged data with libpng's reason.
[[noreturn]] void failWith(const PngSource& src) {
  if (src.ranOut) detail::fail(kFormat, "truncated file");
  detail::fail(kFormat, std::string("damaged file (") + src.message + ")");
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
    // Our own budget decides (checked before libpng allocates a row); these only keep libpng
    // from refusing a side that the budget allows.
    png_set_user_limits(png_, 0x7fffffff, 0x7fffffff);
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
  bool interlaced = false;
};

// The functions below hold setjmp: only trivially destructible locals may live in them.
bool readLayout(png_structp png, png_infop info, PngLayout& out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  out.width = png_get_image_width(png, info);
  out.height = png_get_image_height(png, info);
  return true;
}

// Errors longjmp to the caller's setjmp.
void applyTransforms(png_structp png, png_infop info, PngLayout& out) {
  const int colorType = png_get_color_type(png, info);
  out.hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
  out.interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
  png_set_expand(png);  // palette -> RGB, grey < 8 bits -> 8 bits, tRNS -> alpha
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  constexpr bool little = std::endian::native == std::endian::little;
  if (little) png_set_bgr(png);  // bytes B,G,R,A make the word 0xAARRGGBB
  else png_set_swap_alpha(png);  // bytes A,R,G,B make the word 0xAARRGGBB
  if (!out.hasAlpha) png_set_filler(png, 0xFF, little ? PNG_FILLER_AFTER : PNG_FILLER_BEFORE);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  out.rowBytes = png_get_rowbytes(png, info);
}

bool setTransforms(png_structp png, png_infop info, PngLayout& out) {
  if (setjmp(png_jmpbuf(png))) return false;
  applyTransforms(png, info, out);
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

void checkSignature(std::span<const uint8_t> data) {
  if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0)
    detail::fail(kFormat, "invalid file signature");
  checkHeaderSize(data);
}

// Splits BGRA words into colour words and an alpha row.
void splitAlpha(tk::Color* px, uint8_t* alpha, uint32_t n) {
  for (uint32_t x = 0; x < n; ++x) {
    if (alpha) alpha[x] = uint8_t(px[x] >> 24);
    px[x] &= 0xFFFFFF;
  }
}

// libpng's push reader hands over rows as the data it was given allows, so a file that
// breaks off or is damaged still gives every row decoded before that point, and no more.
// Rows go to the scaler in order; an interlaced picture is gathered whole first, since its
// passes cover the whole picture.
struct RowSink {
  PngLayout layout;
  tk::RowScaler* scaler = nullptr;
  std::vector<tk::Color> row;
  std::vector<uint8_t> alpha;
  std::vector<tk::Color> whole;  // interlaced pictures only
  uint32_t rowsSeen = 0;
  bool ended = false;  // the file's end chunk was reached

  void add(tk::Color* px) {
    splitAlpha(px, layout.hasAlpha ? alpha.data() : nullptr, layout.width);
    scaler->addRow(px, layout.hasAlpha ? alpha.data() : nullptr);
  }
  // Rows of a finished (or broken-off) interlaced picture, in order.
  void flushWhole() {
    if (whole.empty()) return;
    for (uint32_t y = 0; y < layout.height; ++y) add(whole.data() + size_t(y) * layout.width);
    whole.clear();
  }
};

void onRow(png_structp png, png_bytep newRow, png_uint_32 y, int) {
  auto* sink = static_cast<RowSink*>(png_get_progressive_ptr(png));
  if (!newRow || y >= sink->layout.height) return;
  ++sink->rowsSeen;
  if (sink->layout.interlaced) {
    png_progressive_combine_row(
        png, reinterpret_cast<png_bytep>(sink->whole.data() + size_t(y) * sink->layout.width),
        newRow);
    return;
  }
  if (int64_t(y) != sink->scaler->rowsAdded()) return;  // rows arrive in order once each
  std::memcpy(sink->row.data(), newRow, size_t(sink->layout.width) * 4);
  sink->add(sink->row.data());
}

void onInfo(png_structp png, png_infop info) {
  auto* sink = static_cast<RowSink*>(png_get_progressive_ptr(png));
  applyTransforms(png, info, sink->layout);
}

void onEnd(png_structp png, png_infop) {
  static_cast<RowSink*>(png_get_progressive_ptr(png))->ended = true;
}

// Feeds the whole file to the push reader; false when libpng gave up on it.
bool pushData(png_structp png, png_infop info, std::span<const uint8_t> data) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_process_data(png, info, const_cast<png_bytep>(data.data()), data.size());
  return true;
}

}  // namespace

namespace detail {

// The signature and the IHDR's size lie in the first 24 bytes.
void pngCheckHead(std::span<const uint8_t> head) { checkSignature(head); }

tk::Size pngSize(std::span<const uint8_t> data) {
  checkSignature(data);
  PngSource src{data};
  PngReader reader(src);
  PngLayout layout;
  if (!readLayout(reader.png(), reader.info(), layout)) failWith(src);
  checkPictureSize(kFormat, layout.width, layout.height);
  return {int(layout.width), int(layout.height)};
}

tk::Bitmap decodePngAt(std::span<const uint8_t> data, tk::Size target) {
  checkSignature(data);
  RowSink sink;
  {
    // The header first, with the pull reader, so that the budget is checked before any row.
    PngSource src{data};
    PngReader reader(src);
    if (!readLayout(reader.png(), reader.info(), sink.layout)) failWith(src);
    if (!setTransforms(reader.png(), reader.info(), sink.layout)) failWith(src);
  }
  const PngLayout& layout = sink.layout;
  const tk::Size natural{int(layout.width), int(layout.height)};
  checkDecodeSize(kFormat, natural, target);
  if (layout.rowBytes != size_t(layout.width) * 4) fail(kFormat, "unsupported pixel layout");
  if (int64_t(layout.width) * 8 > kMaxWorkingBytes ||
      (layout.interlaced && int64_t(layout.width) * layout.height > kMaxFullPixels))
    fail(kFormat, "picture too large to decode (" + std::to_string(layout.width) + " x " +
                      std::to_string(layout.height) + ")");

  tk::RowScaler scaler(natural, target, layout.hasAlpha);
  sink.scaler = &scaler;
  sink.row.resize(layout.width);
  sink.alpha.resize(layout.hasAlpha ? layout.width : 0);
  // Rows no pass reached stay opaque black.
  if (layout.interlaced) sink.whole.assign(size_t(layout.width) * layout.height, 0xFF000000u);

  PngSource src{data};
  PngReader reader(src);
  png_set_progressive_read_fn(reader.png(), &sink, onInfo, onRow, onEnd);
  const bool complete = pushData(reader.png(), reader.info(), data);
  if (sink.rowsSeen == 0) {
    if (!complete) failWith(src);
    fail(kFormat, sink.ended ? "damaged file (Not enough image data)" : "truncated file");
  }
  sink.flushWhole();
  tk::Bitmap picture = scaler.finish(tk::colors::black);
  dropOpaqueAlpha(picture);
  return picture;
}

}  // namespace detail

tk::Bitmap decodePng(std::span<const uint8_t> data) {
  return detail::decodePngAt(data, detail::pngSize(data));
}

}  // namespace media
