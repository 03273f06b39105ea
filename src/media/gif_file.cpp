#include "media/gif_file.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "media/decode_support.h"
#include "media/picture_decoder.h"

namespace media::detail::gif {

// The bytes giflib reads from, and whether it ever asked for more than there was: the only
// case reported as a truncated file (giflib says "read failed" for other faults too).
struct GifFile::Source {
  std::span<const uint8_t> data;
  size_t pos = 0;
  bool ranOut = false;
};

namespace {

int onRead(GifFileType* gif, GifByteType* out, int count) {
  auto* src = static_cast<GifFile::Source*>(gif->UserData);
  const size_t wanted = size_t(std::max(count, 0));
  const size_t n = std::min(wanted, src->data.size() - src->pos);
  if (n < wanted) src->ranOut = true;
  std::memcpy(out, src->data.data() + src->pos, n);
  src->pos += n;
  return int(n);
}

std::string describe(int error, bool ranOut) {
  if (ranOut) return "truncated file";
  switch (error) {
    case D_GIF_ERR_NOT_GIF_FILE:
      return "not a GIF file";
    case D_GIF_ERR_NO_COLOR_MAP:
      return "no colour table";
    case D_GIF_ERR_NOT_ENOUGH_MEM:
      return "out of memory";
  }
  const char* text = GifErrorString(error);
  return std::string("damaged file (") + (text ? text : "unknown error") + ")";
}

uint16_t le16(const GifByteType* p) { return uint16_t(p[0] | p[1] << 8); }

// Rows of an interlaced frame arrive in four passes: every 8th from 0, every 8th from 4,
// every 4th from 2, every 2nd from 1.
int rowAt(int i, int height, bool interlaced) {
  if (!interlaced) return i;
  static const int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    const int rows = height > kStart[pass] ? (height - kStart[pass] + kStep[pass] - 1) / kStep[pass]
                                           : 0;
    if (i < rows) return kStart[pass] + i * kStep[pass];
    i -= rows;
  }
  return height;  // not reached for i < height
}

}  // namespace

GifFile::GifFile(std::span<const uint8_t> data) : source_(std::make_unique<Source>()) {
  if (data.size() < 6 || std::memcmp(data.data(), "GIF8", 4) != 0) fail(kFormat, "not a GIF file");
  source_->data = data;
  int error = 0;
  gif_ = DGifOpen(source_.get(), onRead, &error);
  if (!gif_) fail(kFormat, describe(error, source_->ranOut));
}

GifFile::~GifFile() { DGifCloseFile(gif_, nullptr); }

tk::Size GifFile::screen() const { return {gif_->SWidth, gif_->SHeight}; }

tk::Color GifFile::background() const {
  const ColorMapObject* map = gif_->SColorMap;
  if (!map || gif_->SBackGroundColor < 0 || gif_->SBackGroundColor >= map->ColorCount)
    return tk::colors::black;
  const GifColorType c = map->Colors[gif_->SBackGroundColor];
  return tk::rgb(c.Red, c.Green, c.Blue);
}

bool GifFile::check(int result) {
  return result == GIF_OK || failWith(describe(gif_->Error, source_->ranOut));
}

bool GifFile::failWith(std::string message) {
  error_ = std::move(message);
  return false;
}

// A graphics control block fills `control`; a NETSCAPE2.0 block gives the loop count.
bool GifFile::readExtension(FrameControl& control) {
  int code = 0;
  GifByteType* block = nullptr;
  if (!check(DGifGetExtension(gif_, &code, &block))) return false;
  if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
    const int packed = block[1];
    const int disposal = (packed >> 2) & 7;
    control.disposal = disposal == 2   ? Disposal::Background
                       : disposal == 3 ? Disposal::Previous
                                       : Disposal::Keep;  // 0, 1 and the undefined 4..7
    control.delayCs = le16(block + 2);
    control.transparent = (packed & 1) ? block[4] : -1;
  }
  const bool netscape = code == APPLICATION_EXT_FUNC_CODE && block && block[0] == 11 &&
                        std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0;
  while (block) {
    if (!check(DGifGetExtensionNext(gif_, &block))) return false;
    if (netscape && block && block[0] >= 3 && block[1] == 1) loopCount_ = le16(block + 2);
  }
  return true;
}

// The minimum code size is the byte after the image descriptor and its local colour table.
// giflib refuses sizes above 8 as a failed read: those up to 11 we decode ourselves, larger
// ones cannot be (their clear code needs 13 bits).
int GifFile::lzwCodeSize(size_t descriptorAt, size_t& codeSizeAt) {
  const auto data = source_->data;
  if (descriptorAt + 9 > data.size()) return 0;  // giflib reports the short file
  const uint8_t packed = data[descriptorAt + 8];
  const size_t localTable = (packed & 0x80) ? 3u << ((packed & 7) + 1) : 0;
  codeSizeAt = descriptorAt + 9 + localTable;
  if (codeSizeAt >= data.size() || data[codeSizeAt] <= 8) return 0;
  if (data[codeSizeAt] <= kOwnLzwMax) return data[codeSizeAt];
  failWith("unsupported feature (LZW code size " + std::to_string(data[codeSizeAt]) + ")");
  return -1;
}

// The descriptor and colour table through giflib either way; for a code size giflib refuses,
// it has read them (and the code size) when it gives up, and our decoder takes over.
bool GifFile::readImageDesc(size_t descriptorAt) {
  lzw_.reset();
  size_t codeSizeAt = 0;
  const int own = lzwCodeSize(descriptorAt, codeSizeAt);
  if (own < 0) return false;
  if (own == 0) return check(DGifGetImageDesc(gif_));
  if (DGifGetImageDesc(gif_) == GIF_OK || source_->pos != codeSizeAt + 1) return check(GIF_ERROR);
  lzw_.emplace(source_->data, source_->pos, own);
  return true;
}

// Our decoder's fault in giflib's words, and giflib's reader moved past the frame's data.
bool GifFile::ownFault() {
  source_->pos = lzw_->position();
  switch (lzw_->fault()) {
    case LzwFault::RanOut:
      source_->ranOut = true;
      return failWith(describe(D_GIF_ERR_READ_FAILED, true));
    case LzwFault::EndTooSoon:
      return failWith(describe(D_GIF_ERR_EOF_TOO_SOON, false));
    default:
      return failWith(describe(D_GIF_ERR_IMAGE_DEFECT, false));
  }
}

Next GifFile::nextFrame(FrameHeader& header) {
  header.control = {};
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    const size_t recordAt = source_->pos;
    if (DGifGetRecordType(gif_, &type) != GIF_OK) {
      if (recordAt == source_->data.size()) return Next::End;
      check(GIF_ERROR);
      return Next::Damaged;
    }
    if (type == TERMINATE_RECORD_TYPE) return Next::End;
    if (type == EXTENSION_RECORD_TYPE) {
      if (!readExtension(header.control)) return Next::Damaged;
      continue;
    }
    // giflib hands out only the three record types above and image descriptors.
    if (!readImageDesc(source_->pos)) return Next::Damaged;
    const GifImageDesc& d = gif_->Image;
    header.bounds = tk::Rect::fromSize(d.Left, d.Top, d.Width, d.Height);
    header.interlaced = d.Interlace;
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif_->SColorMap;
    if (!map) {
      failWith("no colour table");
      return Next::Damaged;
    }
    header.palette.fill(tk::colors::black);
    for (int i = 0; i < std::min(map->ColorCount, 256); ++i)
      header.palette[size_t(i)] =
          tk::rgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
    return Next::Frame;
  }
}

bool GifFile::readPixels(const FrameHeader& header, FramePixels& out) {
  const tk::Rect& b = header.bounds;
  out.area = b.intersect(tk::Rect::fromSize(0, 0, gif_->SWidth, gif_->SHeight));
  if (out.area.empty()) out.area = {};
  out.indices.resize(size_t(out.area.width()) * out.area.height());
  out.decoded.assign(size_t(out.area.height()), 0);
  out.rowsDecoded = 0;
  if (out.area.empty()) return skipPixels();
  if (int64_t(b.width()) * b.height() > kMaxReducedPixels)
    return failWith("picture too large (" + std::to_string(b.width()) + " x " +
                    std::to_string(b.height()) + ")");
  const auto onScreen = [&](int i) {
    const int y = b.top + rowAt(i, b.height(), header.interlaced);
    return y >= out.area.top && y < out.area.bottom;
  };
  // Rows after the last one on the screen are skipped without decoding them.
  int needed = b.height();
  while (!onScreen(needed - 1)) --needed;
  std::vector<GifPixelType> line(size_t(b.width()));
  // Values past a byte name no colour; they must not become the transparent index either.
  const uint8_t outOfRange = header.control.transparent == 255 ? 254 : 255;
  for (int i = 0; i < needed; ++i) {
    if (lzw_ ? !lzw_->read(line.data(), line.size(), outOfRange) && !ownFault()
             : !check(DGifGetLine(gif_, line.data(), b.width())))
      return false;
    ++out.rowsDecoded;
    if (!onScreen(i)) continue;
    const size_t row = size_t(b.top + rowAt(i, b.height(), header.interlaced) - out.area.top);
    std::copy_n(line.data() + (out.area.left - b.left), out.area.width(),
                out.indices.data() + row * out.area.width());
    out.decoded[row] = 1;
  }
  return (needed == b.height() && !lzw_) || skipPixels();
}

// The data sub-blocks up to the empty one that ends them, from wherever the reader is.
bool GifFile::skipPixels() {
  if (lzw_) {
    const bool ok = lzw_->skipRest();
    if (!ok) return ownFault();
    source_->pos = lzw_->position();
    lzw_.reset();
    return true;
  }
  GifByteType* block = nullptr;
  do {
    if (!check(DGifGetCodeNext(gif_, &block))) return false;
  } while (block);
  return true;
}

Outline outline(std::span<const uint8_t> data) {
  Outline result;
  try {
    GifFile file(data);
    FrameHeader header;
    while (file.nextFrame(header) == Next::Frame) {
      ++result.frames;
      result.allDelaysZero = result.allDelaysZero && header.control.delayCs == 0;
      if (!file.skipPixels()) break;
    }
    result.loopCount = file.loopCount();
  } catch (const DecodeError&) {
    // Nothing readable: no frames.
  }
  return result;
}

}  // namespace media::detail::gif
