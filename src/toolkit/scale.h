#pragma once
// Resampling a picture to a new size, each axis on its own: area averaging (every source
// pixel weighted by the part of it an output pixel covers) when an axis shrinks, bilinear
// interpolation between pixel centres when it grows. An alpha plane is scaled with the
// colours premultiplied, so fully transparent pixels lend no colour to their neighbours.
#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/bitmap.h"

namespace tk {

// A picture of exactly w x h; empty when src is empty or w or h is not positive.
Bitmap scalePicture(const Bitmap& src, int w, int h);

// The same resampling fed one source row at a time, top to bottom, so that a decoder never
// holds the whole source picture: only the few output rows still being summed. Rows given to
// scalePicture and to a RowScaler give identical pixels.
class RowScaler {
 public:
  // `alpha`: whether rows come with an alpha plane (the output then has one too).
  RowScaler(Size source, Size target, bool alpha);
  ~RowScaler();
  RowScaler(const RowScaler&) = delete;
  RowScaler& operator=(const RowScaler&) = delete;

  // The next source row: source.w colours, and as many alpha values when scaling alpha.
  void addRow(const Color* row, const uint8_t* alpha = nullptr);
  int rowsAdded() const { return added_; }
  // The source rows not given yet count as opaque `fill`; returns the finished picture.
  Bitmap finish(Color fill = colors::black);

 private:
  struct Taps;
  struct Planes;
  Planes& planesFor(int y);
  void emitReadyRows();

  Size source_, target_;
  bool alpha_;
  std::unique_ptr<Taps> across_, down_;
  std::vector<std::unique_ptr<Planes>> open_;  // output rows being summed, from nextOut_ on
  std::vector<std::unique_ptr<Planes>> spare_;
  std::unique_ptr<Planes> row_;  // the source row being added, as float planes
  int nextOut_ = 0;              // the first output row not written yet
  int added_ = 0;
  Bitmap out_;
};

}  // namespace tk
