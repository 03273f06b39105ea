// JPEG through libjpeg(-turbo)'s own API: it decodes every subsampling its decoder knows, at a
// reduced scale (M/8) straight from the DCT, and hands out one row at a time, which a row
// scaler brings to the exact size shown. EXIF orientation turns the result upright.
// Warnings (damaged or cut-off scan data) keep the picture; in a single-scan file, rows that
// come after the data ran out are black.
#include <cstdio>  // jpeglib.h needs FILE and size_t

#include <jerror.h>
#include <jpeglib.h>

#include <bit>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "media/decode_support.h"
#include "media/exif_orientation.h"
#include "media/picture_decoder.h"
#include "toolkit/scale.h"

namespace media {
namespace {

constexpr const char* kFormat = "JPEG";
// Bytes B,G,R,X (or X,R,G,B on a big-endian machine) form the word 0xXXRRGGBB.
constexpr J_COLOR_SPACE kWordSpace = std::endian::native == std::endian::little ? JCS_EXT_BGRX
                                                                                : JCS_EXT_XRGB;
// More scans than this is a hostile file, not a picture.
constexpr int kMaxScans = 500;

struct ErrorState {
  jpeg_error_mgr mgr;  // first: libjpeg hands back a pointer to it
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = {};
  int code = 0;
  bool ranOut = false;  // the data ended early (libjpeg went on with an invented end)
};

void onErrorExit(j_common_ptr cinfo) {
  auto* state = reinterpret_cast<ErrorState*>(cinfo->err);
  state->code = cinfo->err->msg_code;
  cinfo->err->format_message(cinfo, state->message);
  std::longjmp(state->jump, 1);
}

void onMessage(j_common_ptr cinfo, int level) {
  auto* state = reinterpret_cast<ErrorState*>(cinfo->err);
  if (level >= 0) return;  // trace messages
  if (cinfo->err->msg_code == JWRN_JPEG_EOF) state->ranOut = true;
  ++cinfo->err->num_warnings;
}

void onOutput(j_common_ptr) {}

void stopScanFlood(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->is_decompressor && d->input_scan_number > kMaxScans) {
    auto* state = reinterpret_cast<ErrorState*>(cinfo->err);
    std::snprintf(state->message, sizeof state->message, "too many scans");
    state->code = -1;
    std::longjmp(state->jump, 1);
  }
}

// RAII owner of a libjpeg decompressor over bytes in memory. Each step returns false when
// libjpeg gave up; the reason stays in errors().
class JpegReader {
 public:
  explicit JpegReader(std::span<const uint8_t> data) {
    cinfo_.err = jpeg_std_error(&errors_.mgr);
    errors_.mgr.error_exit = onErrorExit;
    errors_.mgr.emit_message = onMessage;
    errors_.mgr.output_message = onOutput;
    jpeg_create_decompress(&cinfo_);
    cinfo_.mem->max_memory_to_use = long(kMaxWorkingBytes);
    progress_.progress_monitor = stopScanFlood;
    cinfo_.progress = &progress_;
    jpeg_mem_src(&cinfo_, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_save_markers(&cinfo_, JPEG_APP0 + 1, 0xFFFF);
  }
  ~JpegReader() { jpeg_destroy_decompress(&cinfo_); }
  JpegReader(const JpegReader&) = delete;
  JpegReader& operator=(const JpegReader&) = delete;

  // These hold setjmp: only trivially destructible locals may live in them.
  bool readHeader() {
    if (setjmp(errors_.jump)) return false;
    jpeg_read_header(&cinfo_, TRUE);
    return true;
  }
  bool start() {
    if (setjmp(errors_.jump)) return false;
    jpeg_start_decompress(&cinfo_);
    return true;
  }
  bool readRow(uint8_t* row) {
    if (setjmp(errors_.jump)) return false;
    JSAMPROW rows[1] = {row};
    return jpeg_read_scanlines(&cinfo_, rows, 1) == 1;
  }

  jpeg_decompress_struct& info() { return cinfo_; }
  const ErrorState& errors() const { return errors_; }

  int orientation() const {
    for (jpeg_saved_marker_ptr m = cinfo_.marker_list; m; m = m->next)
      if (m->marker == JPEG_APP0 + 1) {
        const int o = detail::exifOrientation({m->data, m->data_length});
        if (o != 1) return o;
      }
    return 1;
  }

  // The reason libjpeg gave up, in the user's words.
  [[noreturn]] void fail() const {
    if (errors_.ranOut || errors_.code == JERR_NO_IMAGE || errors_.code == JERR_INPUT_EMPTY)
      detail::fail(kFormat, "truncated file");
    if (errors_.code == JERR_NO_BACKING_STORE || errors_.code == JERR_OUT_OF_MEMORY)
      detail::fail(kFormat, "picture too large to decode (" + std::to_string(cinfo_.image_width) +
                                " x " + std::to_string(cinfo_.image_height) + ")");
    if (errors_.code == JERR_NOT_COMPILED || errors_.code == JERR_CCIR601_NOTIMPL ||
        errors_.code == JERR_BAD_J_COLORSPACE || errors_.code == JERR_CONVERSION_NOTIMPL)
      detail::fail(kFormat, std::string("unsupported feature (") + errors_.message + ")");
    detail::fail(kFormat, std::string("damaged file (") + errors_.message + ")");
  }

 private:
  jpeg_decompress_struct cinfo_{};
  ErrorState errors_;
  jpeg_progress_mgr progress_{};
};

void checkSignature(std::span<const uint8_t> data) {
  if (data.size() < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF)
    detail::fail(kFormat, "not a JPEG file");
}

struct Header {
  tk::Size stored;  // as the file stores it
  int orientation = 1;
  tk::Size upright() const {
    return detail::swapsSides(orientation) ? tk::Size{stored.h, stored.w} : stored;
  }
};

Header readHeader(JpegReader& reader) {
  if (!reader.readHeader()) reader.fail();
  const auto& info = reader.info();
  Header h{{int(std::min<JDIMENSION>(info.image_width, 0x7fffffff)),
            int(std::min<JDIMENSION>(info.image_height, 0x7fffffff))},
           reader.orientation()};
  detail::checkPictureSize(kFormat, h.stored.w, h.stored.h);
  return h;
}

// The smallest DCT scale M/8 whose output is not below the target in either direction.
int scaleFor(tk::Size stored, tk::Size target) {
  for (int m = 1; m < 8; ++m) {
    const int64_t w = (int64_t(stored.w) * m + 7) / 8, h = (int64_t(stored.h) * m + 7) / 8;
    if (w >= target.w && h >= target.h) return m;
  }
  return 8;
}

// Adobe CMYK files store inverted inks (255 = no ink), so each channel is a product.
void cmykToRgb(const uint8_t* in, tk::Color* out, int n) {
  for (int x = 0; x < n; ++x, in += 4) {
    const int k = in[3];
    out[x] = tk::rgb((in[0] * k + 127) / 255, (in[1] * k + 127) / 255, (in[2] * k + 127) / 255);
  }
}

}  // namespace

namespace detail {

tk::Size jpegSize(std::span<const uint8_t> data) {
  checkSignature(data);
  JpegReader reader(data);
  return readHeader(reader).upright();
}

// Markers (EXIF, ICC profiles) may fill more than the head before the frame header: a head
// that ran out first decides nothing.
void jpegCheckHead(std::span<const uint8_t> head) {
  checkSignature(head);
  JpegReader reader(head);
  if (!reader.readHeader()) {
    if (reader.errors().ranOut) return;
    reader.fail();
  }
  JpegReader again(head);  // the header is within the head: read it again, for its size
  readHeader(again);
}

tk::Bitmap decodeJpegAt(std::span<const uint8_t> data, tk::Size target) {
  checkSignature(data);
  JpegReader reader(data);
  const Header header = readHeader(reader);
  checkDecodeSize(kFormat, header.upright(), target);
  const tk::Size storedTarget = swapsSides(header.orientation) ? tk::Size{target.h, target.w}
                                                               : target;

  auto& info = reader.info();
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : kWordSpace;
  info.scale_num = unsigned(scaleFor(header.stored, storedTarget));
  info.scale_denom = 8;
  if (!reader.start()) reader.fail();
  const bool singleScan = !jpeg_has_multiple_scans(&info);
  const tk::Size decoded{int(info.output_width), int(info.output_height)};
  if (decoded.w < storedTarget.w || decoded.h < storedTarget.h)
    fail(kFormat, "unexpected output size");

  tk::RowScaler scaler(decoded, storedTarget, false);
  std::vector<uint8_t> bytes(size_t(decoded.w) * 4);
  std::vector<tk::Color> row(size_t(decoded.w));
  while (scaler.rowsAdded() < decoded.h) {
    const bool ranOutBefore = reader.errors().ranOut;
    if (!reader.readRow(bytes.data())) break;
    // Rows made up after the data ended are filler, not picture.
    if (singleScan && ranOutBefore) break;
    if (cmyk) cmykToRgb(bytes.data(), row.data(), decoded.w);
    else
      for (int x = 0; x < decoded.w; ++x) {
        tk::Color c;
        std::memcpy(&c, bytes.data() + size_t(x) * 4, 4);
        row[size_t(x)] = c & 0xFFFFFF;
      }
    scaler.addRow(row.data());
  }
  if (scaler.rowsAdded() == 0) reader.fail();
  return applyOrientation(scaler.finish(tk::colors::black), header.orientation);
}

}  // namespace detail

tk::Bitmap decodeJpeg(std::span<const uint8_t> data) {
  return detail::decodeJpegAt(data, detail::jpegSize(data));
}

}  // namespace media
