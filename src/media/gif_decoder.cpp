// GIF through giflib's record-level reader, composed on the logical screen. The still
// picture is the first frame; a file whose frames all have no delay is a picture drawn in
// tiles, and its still picture is the composition of every frame. Sizes are checked before
// anything is allocated (the whole-file reader, DGifSlurp, would decode every frame at any
// declared size first).
#include "media/decode_support.h"
#include "media/gif_file.h"
#include "media/gif_screen.h"
#include "media/picture_decoder.h"

namespace media {
namespace detail {

using gif::kFormat;

tk::Size gifSize(std::span<const uint8_t> data) {
  gif::GifFile file(data);
  const tk::Size screen = file.screen();
  checkPictureSize(kFormat, screen.w, screen.h);
  return screen;
}

// The header, the screen and its colour table take at most 781 bytes.
void gifCheckHead(std::span<const uint8_t> head) { gifSize(head); }

namespace {

// The still picture on a screen at natural size. Damage after the first decoded row keeps
// what was drawn; with no row of the first frame decoded it is an error.
gif::Screen composeStill(std::span<const uint8_t> data) {
  const gif::Outline outline = gif::outline(data);
  const bool tiles = outline.frames > 1 && outline.allDelaysZero;
  gif::GifFile file(data);
  const tk::Size size = file.screen();
  checkFullSize(kFormat, size.w, size.h);
  gif::Screen screen(size, file.background());
  gif::FrameHeader header;
  gif::FramePixels pixels;
  for (int frame = 0;; ++frame) {
    const gif::Next next = file.nextFrame(header);
    if (next == gif::Next::End && frame == 0) fail(kFormat, "no picture in file");
    if (next == gif::Next::Damaged && frame == 0) fail(kFormat, file.error());
    if (next != gif::Next::Frame) break;
    const bool whole = file.readPixels(header, pixels);
    if (!whole && frame == 0 && pixels.rowsDecoded == 0) fail(kFormat, file.error());
    screen.draw(header, pixels);
    if (!whole || !tiles) break;
  }
  return screen;
}

}  // namespace

tk::Bitmap decodeGifAt(std::span<const uint8_t> data, tk::Size target) {
  const gif::Screen screen = composeStill(data);
  if (target != screen.size()) checkDecodeSize(kFormat, screen.size(), target);
  return screen.at(target);
}

}  // namespace detail

tk::Bitmap decodeGif(std::span<const uint8_t> data) {
  return detail::decodeGifAt(data, detail::gifSize(data));
}

}  // namespace media
