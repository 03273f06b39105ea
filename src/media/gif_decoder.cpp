// GIF through giflib's record-level reader: only the first frame is decoded, placed at its
// offset on the logical screen. Sizes are checked before anything is allocated; the
// whole-file reader (DGifSlurp) would decode every frame and allocate a frame of any
// declared size first.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "media/decode_support.h"
#include "media/picture_decoder.h"
#include "toolkit/scale.h"

namespace media {
namespace {

constexpr const char* kFormat = "GIF";

struct GifSource {
  std::span<const uint8_t> data;
  size_t pos = 0;
};

int onRead(GifFileType* gif, GifByteType* out, int count) {
  auto* src = static_cast<GifSource*>(gif->UserData);
  const size_t n = std::min(size_t(std::max(count, 0)), src->data.size() - src->pos);
  std::memcpy(out, src->data.data() + src->pos, n);
  src->pos += n;
  return int(n);
}

std::string describe(int error) {
  switch (error) {
    case D_GIF_ERR_READ_FAILED:
    case D_GIF_ERR_NO_SCRN_DSCR:
    case D_GIF_ERR_NO_IMAG_DSCR:
    case D_GIF_ERR_EOF_TOO_SOON:
      return "truncated file";
    case D_GIF_ERR_NO_COLOR_MAP:
      return "no colour table";
    case D_GIF_ERR_NOT_GIF_FILE:
      return "not a GIF file";
    case D_GIF_ERR_NOT_ENOUGH_MEM:
      return "out of memory";
    case D_GIF_ERR_WRONG_RECORD:
    case D_GIF_ERR_DATA_TOO_BIG:
    case D_GIF_ERR_IMAGE_DEFECT:
      return "corrupt picture data";
  }
  const char* text = GifErrorString(error);
  return text ? text : "corrupt file";
}

// RAII owner of a giflib reader; every call that fails raises DecodeError.
class GifReader {
 public:
  explicit GifReader(GifSource& src) {
    int error = 0;
    gif_ = DGifOpen(&src, onRead, &error);
    if (!gif_) detail::fail(kFormat, describe(error));
  }
  ~GifReader() { DGifCloseFile(gif_, nullptr); }
  GifReader(const GifReader&) = delete;
  GifReader& operator=(const GifReader&) = delete;

  GifFileType* get() const { return gif_; }
  GifFileType* operator->() const { return gif_; }
  void check(int result) const {
    if (result != GIF_OK) detail::fail(kFormat, describe(gif_->Error));
  }

 private:
  GifFileType* gif_;
};

// Reads the extension blocks of one record; returns the transparent index a graphics
// control block names, or keeps `transparent`.
int readExtension(GifReader& gif, int transparent) {
  int code = 0;
  GifByteType* block = nullptr;
  gif.check(DGifGetExtension(gif.get(), &code, &block));
  if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
    GraphicsControlBlock gcb;
    if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
  }
  while (block) gif.check(DGifGetExtensionNext(gif.get(), &block));
  return transparent;
}

// Rows of an interlaced frame arrive in four passes: every 8th from 0, every 8th from 4,
// every 4th from 2, every 2nd from 1.
std::vector<int> rowOrder(int height, bool interlaced) {
  std::vector<int> order;
  order.reserve(size_t(height));
  if (!interlaced) {
    for (int y = 0; y < height; ++y) order.push_back(y);
    return order;
  }
  static const int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = kStart[pass]; y < height; y += kStep[pass]) order.push_back(y);
  return order;
}

void drawFrame(GifReader& gif, int transparent, tk::Bitmap& screen) {
  gif.check(DGifGetImageDesc(gif.get()));
  const GifImageDesc& frame = gif->Image;
  const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  if (!map) detail::fail(kFormat, "no colour table");
  if (frame.Width <= 0 || frame.Height <= 0) return;  // nothing drawn
  detail::checkPictureSize(kFormat, frame.Width, frame.Height);

  auto& alpha = screen.alpha();
  std::vector<GifPixelType> line(size_t(frame.Width));
  for (int fy : rowOrder(frame.Height, frame.Interlace)) {
    gif.check(DGifGetLine(gif.get(), line.data(), frame.Width));
    const int y = frame.Top + fy;
    if (y < 0 || y >= screen.height()) continue;  // clipped to the logical screen
    const int x0 = std::max(frame.Left, 0), x1 = std::min(frame.Left + frame.Width, screen.width());
    for (int x = x0; x < x1; ++x) {
      const int index = line[size_t(x - frame.Left)];
      if (index == transparent) continue;
      const GifColorType c = index < map->ColorCount ? map->Colors[index] : GifColorType{0, 0, 0};
      screen.setPixel(x, y, tk::rgb(c.Red, c.Green, c.Blue));
      alpha[size_t(y) * screen.width() + x] = 255;
    }
  }
}

// The screen starts transparent, coloured with the background colour where one is named.
tk::Bitmap blankScreen(GifReader& gif) {
  tk::Color background = tk::colors::black;
  const ColorMapObject* map = gif->SColorMap;
  if (map && gif->SBackGroundColor >= 0 && gif->SBackGroundColor < map->ColorCount) {
    const GifColorType c = map->Colors[gif->SBackGroundColor];
    background = tk::rgb(c.Red, c.Green, c.Blue);
  }
  tk::Bitmap screen(gif->SWidth, gif->SHeight, background);
  screen.alpha().assign(size_t(gif->SWidth) * gif->SHeight, 0);
  return screen;
}

}  // namespace

namespace detail {

tk::Size gifSize(std::span<const uint8_t> data) {
  if (data.size() < 6 || std::memcmp(data.data(), "GIF8", 4) != 0)
    detail::fail(kFormat, "not a GIF file");
  GifSource src{data};
  GifReader gif(src);
  detail::checkPictureSize(kFormat, gif->SWidth, gif->SHeight);
  return {gif->SWidth, gif->SHeight};
}

tk::Bitmap decodeGifAt(std::span<const uint8_t> data, tk::Size target) {
  tk::Bitmap screen = decodeGif(data);
  if (screen.size() == target) return screen;
  checkDecodeSize(kFormat, screen.size(), target);
  return tk::scalePicture(screen, target.w, target.h);
}

std::unique_ptr<tk::PictureAnimation> animateGif(std::shared_ptr<const std::vector<uint8_t>>,
                                                 tk::Size) {
  return nullptr;
}

}  // namespace detail

tk::Bitmap decodeGif(std::span<const uint8_t> data) {
  if (data.size() < 6 || std::memcmp(data.data(), "GIF8", 4) != 0)
    detail::fail(kFormat, "not a GIF file");
  GifSource src{data};
  GifReader gif(src);
  detail::checkFullSize(kFormat, gif->SWidth, gif->SHeight);

  int transparent = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    gif.check(DGifGetRecordType(gif.get(), &type));
    if (type == EXTENSION_RECORD_TYPE) {
      transparent = readExtension(gif, transparent);
    } else if (type == IMAGE_DESC_RECORD_TYPE) {
      tk::Bitmap screen = blankScreen(gif);
      drawFrame(gif, transparent, screen);
      detail::dropOpaqueAlpha(screen);
      return screen;
    } else if (type == TERMINATE_RECORD_TYPE) {
      detail::fail(kFormat, "no picture in file");
    }
  }
}

}  // namespace media
