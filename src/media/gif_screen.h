#pragma once
// The logical screen a GIF's frames are composed on (internal to src/media). Uncovered
// pixels are transparent and carry the background colour. Each frame is disposed of as it
// asks when the next one is drawn: kept, cleared to transparent, or put back as it was
// before the frame (only that rectangle is kept for it).
#include <vector>

#include "media/gif_file.h"
#include "toolkit/bitmap.h"

namespace media::detail::gif {

class Screen {
 public:
  Screen(tk::Size size, tk::Color background);

  // Back to the empty screen, with nothing left to dispose of.
  void clear();
  // Disposes of the frame drawn before, then draws the decoded rows of this one.
  void draw(const FrameHeader& header, const FramePixels& pixels);

  tk::Size size() const { return pixels_.size(); }
  // The screen at exactly `size`: reduced by area averaging (or enlarged), without an alpha
  // plane when every pixel is opaque.
  tk::Bitmap at(tk::Size size) const;

 private:
  void disposeOfLast();
  void fill(const tk::Rect& area);
  void save(const tk::Rect& area);

  tk::Bitmap pixels_;
  tk::Color background_;
  Disposal lastDisposal_ = Disposal::Keep;
  tk::Rect lastArea_;
  std::vector<tk::Color> savedColours_;  // lastArea_ before the last frame, for Previous
  std::vector<uint8_t> savedAlpha_;
};

}  // namespace media::detail::gif
